public class Jéu extends ScriptMidlet {
    protected void exercise() throws Exception {
        appeler();
    }

    private void appeler() throws Exception {
        run("café.Données");
    }
}
