// System.arraycopy's contract: overlapping moves, the exceptions in Java's order, and a
// reference copy that stops at the first element the destination cannot hold.
public class ArrayCopy {
  static String text(int[] a) {
    StringBuffer b = new StringBuffer();
    for (int i = 0; i < a.length; i++) b.append(a[i]);
    return b.toString();
  }

  static String attempt(Object src, int srcPos, Object dst, int dstPos, int length) {
    try {
      System.arraycopy(src, srcPos, dst, dstPos, length);
      return "ok";
    } catch (NullPointerException e) {
      return "NPE";
    } catch (ArrayStoreException e) {
      return "ASE";
    } catch (ArrayIndexOutOfBoundsException e) {
      return "AIOOBE";
    }
  }

  public static void main(String[] args) {
    int[] a = {1, 2, 3, 4, 5, 6};
    System.arraycopy(a, 0, a, 2, 4);
    System.out.println("up " + text(a));
    int[] b = {1, 2, 3, 4, 5, 6};
    System.arraycopy(b, 2, b, 0, 4);
    System.out.println("down " + text(b));
    int[] c = new int[3];
    System.out.println(attempt(null, 0, c, 0, 0) + " " + attempt(c, 0, null, 0, 0) + " "
        + attempt(c, 0, new long[3], 0, 1) + " " + attempt("no", 0, c, 0, 0) + " "
        + attempt(c, 0, new Object[3], 0, 1) + " " + attempt(c, -1, c, 0, 1) + " "
        + attempt(c, 0, c, 2, 2) + " " + attempt(c, 0, c, 0, -1) + " "
        + attempt(c, 3, c, 0, 0) + " " + attempt(new long[3], 0, c, 0, 9));
    char[] s = "abcdefghij".toCharArray();
    System.arraycopy(s, 1, s, 4, 5);
    char[] t = "abcdefghij".toCharArray();
    System.arraycopy(t, 5, t, 0, 5);
    char[] w = "0123456789012345678901234567890123456789012345678901234567890".toCharArray();
    System.arraycopy(w, 0, w, 1, 50);
    byte[] u = {1, 2, 3, 4, 5, 6, 7};
    System.arraycopy(u, 0, u, 1, 6);
    long[] v = {1L << 40, 2, 3};
    System.arraycopy(v, 0, v, 1, 2);
    System.out.println("chars " + new String(s) + " " + new String(t) + " " + new String(w)
        + " bytes " + u[0] + u[1] + u[2] + u[6] + " longs " + v[0] + " " + v[1] + " " + v[2]);
    System.out.println(attempt(s, 0, new short[10], 0, 1) + " "
        + attempt(c, 0x7fffffff, c, 0, 1) + " " + attempt(c, 1, c, 0, 0x7fffffff) + " "
        + attempt(c, 0, c, 0x7fffffff, 1) + " " + attempt(c, 0, c, 3, 0));
    Object[] mixed = {"a", "b", new Integer(3), "d"};
    String[] strings = new String[4];
    System.out.println(attempt(mixed, 0, strings, 0, 4) + " " + strings[0] + strings[1]
        + strings[2] + strings[3]);
    Object[] objects = new Object[2];
    System.out.println(attempt(new String[] {"x", "y"}, 0, objects, 0, 2) + " " + objects[0]
        + objects[1]);
  }
}
