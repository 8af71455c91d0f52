// Prints the arguments main received and a property the command line set.
public class Arguments {
  public static void main(String[] args) {
    System.out.println(args.length + " arguments");
    for (int i = 0; i < args.length; i++) {
      System.out.println("[" + args[i] + "] " + args[i].length());
    }
    System.out.println("program.flavour=" + System.getProperty("program.flavour"));
  }
}
