// Prints through the console: a literal, a concatenation and a buffer.
public class Hello {
  public static void main(String[] args) {
    System.out.println("Hello, world");
    int answer = 6 * 7;
    System.out.println("answer=" + answer + " args=" + args.length);
    StringBuffer b = new StringBuffer();
    for (int i = 0; i < 3; i++) b.append(i).append(',');
    System.out.println(b.toString());
  }
}
