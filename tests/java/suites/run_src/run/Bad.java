package run;

// The test build turns the ireturn of seven() into an areturn, which the verifier refuses.
public class Bad {
  static int seven() {
    return 77;
  }
}
