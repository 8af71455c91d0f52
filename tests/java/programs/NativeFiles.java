import com.vorx.io.EndianOutputStream;
import com.vorx.io.NativeFile;
import com.vorx.io.SeekableInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

// The device's files through NativeFile: paths and the root, the length limit, streams,
// positions and lengths, listings, renames, deletes, attributes, and the free-space rule
// (run with 4096 free bytes).
public class NativeFiles {
  interface Step {
    Object run() throws IOException;
  }

  // The step's answer, or the IOException it raised with its message.
  static String attempt(Step step) {
    try {
      return String.valueOf(step.run());
    } catch (IOException e) {
      return "IOException(" + e.getMessage() + ")";
    }
  }

  static void show(String label, Object value) {
    System.out.println(label + " " + value);
  }

  static void show(String label, int value) {
    System.out.println(label + " " + value);
  }

  static void writeFile(String path, String text) throws IOException {
    OutputStream out = NativeFile.openOutputStream(path, NativeFile.WRITE);
    out.write(text.getBytes());
    out.close();
  }

  static String readFile(String path) throws IOException {
    SeekableInputStream in = NativeFile.openInputStream(path, NativeFile.READ);
    if (in == null) return "null";
    byte[] bytes = new byte[in.length()];
    SeekableInputStream.readFully(in, bytes, 0, bytes.length);
    in.close();
    return new String(bytes);
  }

  static String repeat(char c, int n) {
    StringBuffer b = new StringBuffer();
    for (int i = 0; i < n; i++) b.append(c);
    return b.toString();
  }

  static void pathsAndRoot() throws IOException {
    NativeFile.mkdir("/dir");
    writeFile("/dir/a.txt", "abcd");
    show("separators", NativeFile.typeOf("\\dir\\a.txt") + " " + NativeFile.typeOf("dir/a.txt")
        + " " + NativeFile.typeOf("/dir\\/a.txt") + " " + NativeFile.typeOf("/dir"));
    final String[] outside = {"/../x", "/dir/../x", "..\\x", "/./x", "/dir/./a.txt", "/dir/.."};
    for (int i = 0; i < outside.length; i++) {
      final String path = outside[i];
      show("outside " + path, NativeFile.typeOf(path) + " " + attempt(new Step() {
        public Object run() throws IOException {
          writeFile(path, "x");
          return "written";
        }
      }) + " " + attempt(new Step() {
        public Object run() throws IOException {
          NativeFile.mkdir(path + "/d");
          return "made";
        }
      }));
    }
    show("rename out", attempt(new Step() {
      public Object run() throws IOException {
        NativeFile.rename("/dir/a.txt", "/../escaped.txt");
        return "renamed";
      }
    }) + " " + NativeFile.typeOf("/dir/a.txt"));
  }

  static void lengthLimit() throws IOException {
    String a = "/" + repeat('a', 100);
    String b = a + "/" + repeat('b', 100);
    NativeFile.mkdir(a);
    NativeFile.mkdir(b);
    final String longest = b + "/" + repeat('c', 55);
    final String tooLong = longest + "c";
    show("length", longest.length() + " " + attempt(new Step() {
      public Object run() throws IOException {
        writeFile(longest, "258");
        return readFile(longest);
      }
    }) + " " + NativeFile.typeOf(tooLong) + " " + attempt(new Step() {
      public Object run() throws IOException {
        writeFile(tooLong, "259");
        return "written";
      }
    }).startsWith("IOException") + " " + attempt(new Step() {
      public Object run() throws IOException {
        return new Integer(NativeFile.availableSize(longest));
      }
    }).startsWith("IOException"));
  }

  static void streams() throws IOException {
    final NativeFile file = NativeFile.open("/dir/a.txt", NativeFile.READ);
    InputStream in = file.openInputStream();
    byte[] buffer = new byte[10];
    show("read 10 of 4", in.read(buffer, 0, 10) + " " + in.read(buffer, 0, 10));
    show("second input", attempt(new Step() {
      public Object run() throws IOException {
        return file.openInputStream();
      }
    }));
    show("bad range", attempt(new Step() {
      public Object run() throws IOException {
        try {
          return new Integer(file.read(new byte[4], 2, 3));
        } catch (ArrayIndexOutOfBoundsException e) {
          return "AIOOBE(" + e.getMessage() + ")";
        }
      }
    }));
    show("no output on read", attempt(new Step() {
      public Object run() throws IOException {
        return file.openOutputStream();
      }
    }));
    show("seekWrite read-only", attempt(new Step() {
      public Object run() throws IOException {
        file.seekWrite(100);
        return "moved";
      }
    }));
    in.close();
    in.close();
    final InputStream closed = in;
    show("read after close", attempt(new Step() {
      public Object run() throws IOException {
        return new Integer(closed.read());
      }
    }));
    file.close();

    NativeFile both = NativeFile.open("/dir/b.bin", NativeFile.READ | NativeFile.WRITE);
    EndianOutputStream out = (EndianOutputStream) both.openOutputStream();
    SeekableInputStream whole = (SeekableInputStream) both.openInputStream();
    out.writeIntBE(0x01020304);
    out.writeShortLE(0x0506);
    show("appended seen", whole.length() + " " + whole.readIntBE() + " " + whole.readShort(false));
    both.seekWrite(50);
    show("seekWrite extends", NativeFile.sizeOf("/dir/b.bin") + " " + out.length());
    both.truncate(80);
    show("truncate larger", NativeFile.sizeOf("/dir/b.bin"));
    both.truncate(3);
    show("truncate smaller", NativeFile.sizeOf("/dir/b.bin") + " " + out.position() + " "
        + whole.available());
    whole.seek(0);
    SeekableInputStream range = whole.subStream(1, 2);
    show("range", range.length() + " " + range.read() + " " + range.read() + " " + range.read());
    range.seek(1);
    range.mark(0);
    int marked = range.read();
    range.reset();
    show("range mark", range.position() + " " + marked + " " + range.read());
    range.close();
    out.close();
    whole.close();
    both.close();
  }

  static void listingsRenamesDeletes() throws IOException {
    NativeFile.mkdir("/list");
    NativeFile.mkdir("/list/folder");
    writeFile("/list/c", "");
    writeFile("/list/a", "");
    writeFile("/list/b", "");
    show("list", NativeFile.list("/list/"));
    show("list prefix", NativeFile.list("/list/b"));
    show("list missing", attempt(new Step() {
      public Object run() throws IOException {
        return NativeFile.list("/none/");
      }
    }));
    show("rename onto existing", attempt(new Step() {
      public Object run() throws IOException {
        NativeFile.rename("/list/a", "/list/b");
        return "renamed";
      }
    }));
    NativeFile.rename("/list/a", "/list/d");
    show("renamed", NativeFile.list("/list/"));

    EndianOutputStream open = NativeFile.openOutputStream("/list/b", NativeFile.WRITE);
    open.write(1);
    NativeFile.delete("/list/b");
    final EndianOutputStream closed = open;
    show("delete with open stream", NativeFile.typeOf("/list/b") + " " + attempt(new Step() {
      public Object run() throws IOException {
        closed.write(2);
        return "written";
      }
    }));
    show("delete full folder", attempt(new Step() {
      public Object run() throws IOException {
        NativeFile.delete("/list");
        return "deleted";
      }
    }));
    show("mkdir existing", attempt(new Step() {
      public Object run() throws IOException {
        NativeFile.mkdir("/list");
        return "made";
      }
    }));
  }

  static void attributesAndQueries() throws IOException {
    final String path = "/dir/a.txt";
    show("queries", NativeFile.isFile(path) + " " + NativeFile.isFile("/dir") + " "
        + NativeFile.typeOf("/missing") + " " + NativeFile.canRead(path) + " "
        + NativeFile.canRead("/missing") + " " + NativeFile.lastModified("/missing") + " "
        + (NativeFile.lastModified(path) > 1600000000000L) + " "
        + NativeFile.directorySize("/dir", false) + " " + attempt(new Step() {
          public Object run() throws IOException {
            return new Integer(NativeFile.directorySize("/missing", true));
          }
        }));
    show("size missing", attempt(new Step() {
      public Object run() throws IOException {
        return new Integer(NativeFile.sizeOf("/missing"));
      }
    }));
    show("folder as a file", attempt(new Step() {
      public Object run() throws IOException {
        return NativeFile.open("/dir", NativeFile.READ);
      }
    }) + " " + attempt(new Step() {
      public Object run() throws IOException {
        return new Integer(NativeFile.sizeOf("/dir"));
      }
    }));
    NativeFile.setWritable(path, false);
    String locked = NativeFile.canWrite(path) + " "
        + attempt(new Step() {
          public Object run() throws IOException {
            return NativeFile.open(path, NativeFile.WRITE);
          }
        }) + " " + attempt(new Step() {
          public Object run() throws IOException {
            NativeFile.delete(path);
            return "deleted";
          }
        });
    NativeFile.setWritable(path, true);
    show("read-only", locked + " " + NativeFile.canWrite(path));
    String hidden = attempt(new Step() {
      public Object run() throws IOException {
        NativeFile.setHidden(path, true);
        return "set";
      }
    });
    show("hidden agrees", String.valueOf(hidden.equals("set") ? NativeFile.isHidden(path) : true));
    show("missing attributes", NativeFile.isHidden("/missing") + " " + NativeFile.canWrite("/missing")
        + " " + attempt(new Step() {
          public Object run() throws IOException {
            NativeFile.setHidden("/missing", true);
            return "set";
          }
        }) + " " + attempt(new Step() {
          public Object run() throws IOException {
            NativeFile.setWritable("/missing", false);
            return "set";
          }
        }));
    String[] names = {"a.txt", "", "c:x", "ab:c", "a\\b", "a*", repeat('n', 259), repeat('n', 260)};
    StringBuffer valid = new StringBuffer();
    for (int i = 0; i < names.length; i++) {
      valid.append(NativeFile.checkName(names[i], 0) ? '1' : '0');
      valid.append(NativeFile.checkName(names[i], 3) ? '1' : '0').append(' ');
    }
    show("names", valid);
    show("roots", NativeFile.checkRoot("/Windows/appdb/") + " " + NativeFile.checkRoot("/windows/APPDB/")
        + " " + NativeFile.checkRoot("/Windows/appdb") + " " + NativeFile.checkRoot("/other/"));
  }

  static void freeSpace() throws IOException {
    show("available", NativeFile.availableSize("/dir/"));
    final NativeFile file = NativeFile.open("/dir/big", NativeFile.WRITE);
    final OutputStream out = file.openOutputStream();
    show("write beyond free space", attempt(new Step() {
      public Object run() throws IOException {
        out.write(new byte[5000]);
        return "written";
      }
    }) + " " + NativeFile.sizeOf("/dir/big"));
    out.write(new byte[4096]);
    show("write within free space", NativeFile.sizeOf("/dir/big"));
    show("extend beyond free space", attempt(new Step() {
      public Object run() throws IOException {
        file.seekWrite(9000);
        return "moved";
      }
    }) + " " + NativeFile.sizeOf("/dir/big"));
    out.close();
    file.close();
  }

  public static void main(String[] args) throws IOException {
    pathsAndRoot();
    lengthLimit();
    streams();
    listingsRenamesDeletes();
    attributesAndQueries();
    freeSpace();
  }
}
