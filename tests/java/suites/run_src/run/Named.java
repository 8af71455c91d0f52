package run;

public interface Named {
  String name();
}
