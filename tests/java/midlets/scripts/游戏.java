public class 游戏 extends ScriptMidlet {
    protected void exercise() throws Exception {
        调用();
    }

    private void 调用() throws Exception {
        run("数据");
    }
}
