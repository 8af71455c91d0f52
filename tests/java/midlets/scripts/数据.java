public class 数据 implements Runnable {
    public void run() {
        失败();
    }

    private static void 失败() {
        throw new RuntimeException("失败");
    }
}
