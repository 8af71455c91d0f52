package run;

// Uses the missing class only where the caller asks for it.
public class Guarded {
  public static int answer(boolean present) {
    return present ? Gone.answer() : 0;
  }
}
