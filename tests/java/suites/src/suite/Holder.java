package suite;

import com.vorx.util.PropertyTable;

// Extends a platform class the image hides from suites: it cannot be linked.
public class Holder extends PropertyTable {
}
