package p;

// Renamed in its class files to U+10400, outside the Basic Multilingual Plane, by
// make_names.py: a source at this compiler's level cannot spell the name.
class Deseret {
  public String toString() {
    return "hello";
  }
}
