package run;

import java.util.Hashtable;

// A suite's main class: platform classes, other classes of the suite (a subclass of a
// platform class, an interface, an abstract class with a lazily initialised static, arrays
// of suite classes), string constants shared with the platform, a class whose superclass
// the JAR lacks, one that the verifier refuses, the stack trace of an exception, and the
// suite's resources.
public class Main {
  static final String WORD = "suite";

  public static void main(String[] args) throws Exception {
    System.out.println("args " + args.length + (args.length > 0 ? " " + args[0] : ""));
    Shape[] shapes = {new Square(3), new Circle(2)};
    for (int i = 0; i < shapes.length; i++) {
      System.out.println(shapes[i].name() + " " + shapes[i].area());
    }
    System.out.println("made " + Shape.made + ", first " + Shape.first);
    Counter c = new Counter();
    c.run();
    Runnable r = c;
    r.run();
    System.out.println(c + " " + c.elementAt(1));
    Hashtable table = new Hashtable();
    table.put(WORD, c);
    System.out.println(table.get("sui" + new StringBuffer("te").toString()) == c);
    System.out.println(new StringBuffer("sui").append("te").toString().intern() == WORD);
    try {
      Object o = shapes[0];
      System.out.println(((Circle) o).name());
    } catch (ClassCastException e) {
      System.out.println("not a circle");
    }
    System.out.println(Guarded.answer(false));
    try {
      Guarded.answer(true);
    } catch (NoClassDefFoundError e) {
      System.out.println("guarded: " + e.getMessage());
    }
    // By name: a class that loaded, two that failed (their errors), one never defined.
    String[] names = {"run.Square", "run.Orphan", "run.Bad", "run.Gone"};
    for (int i = 0; i < names.length; i++) {
      try {
        System.out.println(Class.forName(names[i]).getName() + " by name");
      } catch (ClassNotFoundException e) {
        System.out.println("no " + e.getMessage());
      } catch (Error e) {
        System.out.println(names[i] + ": " + e);
      }
    }
    // Arrays by name: of the suite's classes (the compiled Shape[] itself, others made when
    // asked for), of platform classes, and names that are no array class.
    String[] arrays = {"[Lrun.Shape;", "[Lrun.Circle;", "[[Lrun.Circle;", "[[[Lrun.Named;",
                       "[Lrun.Main$Inner;", "[[[[[Ljava.lang.String;", "[[I", "[Lrun.Gone;",
                       "[Lrun.Bad;", "[LCircle;", "[Lrun.Circle", "[V", "[L[I;"};
    for (int i = 0; i < arrays.length; i++) {
      try {
        Class a = Class.forName(arrays[i]);
        System.out.println(a.getName() + " array " + a.isArray() + " again "
                           + (a == Class.forName(arrays[i])));
      } catch (ClassNotFoundException e) {
        System.out.println("no " + e.getMessage());
      } catch (Error e) {
        System.out.println(arrays[i] + ": " + e);
      }
    }
    System.out.println((Class.forName("[Lrun.Shape;") == shapes.getClass()) + " "
                       + Class.forName("[Lrun.Named;").isInstance(shapes) + " "
                       + Class.forName("[Lrun.Circle;").isInstance(shapes) + " "
                       + Class.forName("[Lrun.Named;").isAssignableFrom(Class.forName("[Lrun.Circle;"))
                       + " " + Inner[].class.getName() + " " + (Inner[][].class == Inner[][].class));
    try {
      System.out.println(Bad.seven());
    } catch (Error e) {
      System.out.println("bad: " + e);
    }
    try {
      ((Square) shapes[0]).grow(-1);
    } catch (IllegalArgumentException e) {
      e.printStackTrace();
    }
    synchronized (Shape.class) {
      System.out.println(new Square(1).equals(new Square(1)) + " " + (shapes instanceof Shape[]));
    }
    Resources.show();
  }

  static class Inner {
  }
}
