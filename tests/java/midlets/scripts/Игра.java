public class Игра extends ScriptMidlet {
    protected void exercise() throws Exception {
        вызвать();
    }

    private void вызвать() throws Exception {
        run("Данные");
    }
}
