package crypto;

import com.vorx.crypto.Asn1Object;
import com.vorx.crypto.BigInt;
import harness.Check;
import java.io.IOException;
import java.util.Vector;

/**
 * The ASN.1 codec: DER that openssl wrote from -genconf configurations reads back with the
 * configured values and encodes again to the same bytes; the codec's own edge cases; and
 * hostile input (deep nesting, huge lengths) ending in IOException.
 */
public class Asn1Test extends QuietTest {
    void check() throws Exception {
        opensslFixtures();
        edges();
        hostile();
    }

    private static Asn1Object parse(String hex) throws IOException {
        return new Asn1Object(Hex.bytes(hex));
    }

    private void opensslFixtures() throws Exception {
        String[] fixtures = Reference.GENCONF_DER;
        for (int i = 0; i < fixtures.length; i += 2) {
            String der = fixtures[i + 1];
            Asn1Object kept = new Asn1Object(Hex.bytes(der), 255, true);
            Check.equal("kept encoding " + i / 2, der, Hex.text(kept.getEncoded()));
            Asn1Object made = new Asn1Object(Hex.bytes(der), 0, false);
            Check.equal("our encoding " + i / 2, der, Hex.text(made.getEncoded()));
            Check.that(made.equals(kept) && made.hashCode() == kept.hashCode(), "equality " + i / 2);
        }
        Asn1Object a = parse(fixtures[1]);
        Check.equal("integer", 5, a.getComponent(0).getInt());
        Check.that(a.getComponent(1).getBoolean(), "boolean");
        Check.equal("null", "NULL", a.getComponent(2).getValue());
        Check.equal("oid", "1.2.840.113549.1.1.1", a.getComponent(3).getOid());
        Check.equal("oid name", "RSA", Asn1Object.oidName(a.getComponent(3).getOid()));
        Check.equal("utf8", "gr\u00fc\u00dfe", a.getComponent(4).getString());
        Check.equal("printable", "Hello", a.getComponent(5).getString());
        Check.equal("ia5", "a@b.c", a.getComponent(6).getString());

        Asn1Object b = parse(fixtures[3]);
        Check.equal("0x00FF", "255", b.getComponent(0).getBigInt().toString());
        Check.equal("long integer", "123456789abcdef0123", b.getComponent(1).getBigInt().toString(16));
        Check.equal("octets", "00112233", Hex.text(b.getComponent(2).getBytes()));
        Check.equal("bits", "a1", Hex.text(b.getComponent(3).getBytes()));
        Check.equal("UTCTime 51", -599616000000L, b.getComponent(4).getDate().getTime());
        Check.equal("GeneralizedTime", 2556143999000L, b.getComponent(5).getDate().getTime());

        Asn1Object c = new Asn1Object(Hex.bytes(fixtures[5]), 0, false);
        Check.equal("set", 9, c.getComponent(4).getComponent(0).getInt());
        Check.equal("explicit", "2.5.4.3", c.getComponent(1).getExplicit().getOid());
        Asn1Object implicit = new Asn1Object(Hex.bytes(fixtures[5]), 0, true).getComponent(0);
        Check.equal("implicit", 7, implicit.getImplicit(Asn1Object.INTEGER).getInt());
        Check.equal("bmp", "ab", c.getComponent(3).getString());

        Asn1Object d = parse(fixtures[7]);
        Check.equal("300 octets", 300, d.getComponent(0).getBytes().length);
        Check.equal("1.0.0", "1.0.0", d.getComponent(1).getOid());
        Check.equal("enumerated", 3, d.getComponent(2).getInt());
        Check.equal("nested", 2, d.getComponent(3).getComponent(1).getComponent(0).getInt());
    }

    private void edges() throws Exception {
        Asn1Object seq = new Asn1Object(Hex.bytes("3003020105"), 1, true);
        Check.equal("SEQUENCE of 5", 5, seq.getComponent(0).getInt());
        Check.equal("kept", "3003020105", Hex.text(seq.getEncoded()));
        Check.equal("FF reads 255", "255", parse("0201ff").getBigInt().toString());
        Check.equal("200 octets", "048200c8",
                    Hex.text(new Asn1Object(Asn1Object.OCTET_STRING, new byte[200]).getEncoded())
                        .substring(0, 8));
        Check.equal("bit string A0 00", "030205a0",
                    Hex.text(new Asn1Object(Asn1Object.BIT_STRING, Hex.bytes("a000")).getEncoded()));
        String rsa = "1.2.840.113549.1.1.1";
        Check.equal("oid encoding", "06092a864886f70d010101",
                    Hex.text(new Asn1Object(Asn1Object.OBJECT_ID, rsa).getEncoded()));
        Check.equal("oid back", rsa, parse("06092a864886f70d010101").getOid());
        Check.equal("oidName(RSA)", "RSA", Asn1Object.oidName("RSA"));
        Check.equal("1.0.0", "060228" + "00",
                    Hex.text(new Asn1Object(Asn1Object.OBJECT_ID, "1.0.0").getEncoded()));
        Check.equal("0x28", "1.0", parse("060128").getOid());
        // Two arcs, and a second arc of 40 or more under the first arc 2 (X.690's 2.999.3).
        String[][] oids = {
            { "1.0", "060128" }, { "2.5", "060155" }, { "2.41", "060179" },
            { "2.999.3", "0603883703" }, { "2.100", "06028134" },
        };
        for (int i = 0; i < oids.length; i++) {
            Asn1Object made = new Asn1Object(Asn1Object.OBJECT_ID, oids[i][0]);
            Asn1Object read = parse(oids[i][1]);
            Check.equal("encoding of " + oids[i][0], oids[i][1], Hex.text(made.getEncoded()));
            Check.equal("reading of " + oids[i][1], oids[i][0], read.getOid());
            Check.that(read.equals(made) && read.hashCode() == made.hashCode(),
                       "equals and hashCode of " + oids[i][0]);
        }
        String[] invalid = { "0.40", "3.1", "1", "" };
        for (int i = 0; i < invalid.length; i++) {
            final String text = invalid[i];
            Check.equal(text, "java.lang.RuntimeException: Invalid ObjectID " + text, new Failure() {
                void run() {
                    new Asn1Object(Asn1Object.OBJECT_ID, text).getEncoded();
                }
            }.thrown());
        }
        Check.equal("2050", 2524608000000L, parse("170d3530303130313030303030305a").getDate().getTime());
        Check.equal("1951", -599616000000L, parse("170d3531303130313030303030305a").getDate().getTime());
        long z = parse("170d3231303130313132303030305a").getDate().getTime();
        long plusOne = parse("17113231303130313132303030302b30313030").getDate().getTime();
        Check.equal("+0100 is an hour earlier", z - 3600000L, plusOne);
        String definite = "3006020101020102";
        Check.that(parse("30800201010201020000").equals(parse(definite)), "indefinite length");
        Check.equal("constructed octets", "aabbcc",
                    Hex.text(parse("24800401aa0402bbcc0000").getBytes()));
        Vector list = new Vector();
        list.addElement(new Asn1Object(Asn1Object.INTEGER, BigInt.valueOf(128)));
        list.addElement(new Asn1Object(Asn1Object.UTF8_STRING, "\u00e9"));
        Check.equal("made sequence", "300802020080" + "0c02c3a9",
                    Hex.text(new Asn1Object(Asn1Object.SEQUENCE, list).getEncoded()));

        String[][] failures = {
            { "0285", "java.io.IOException: ASN.1 object larger than 4 GB!" },
            { "02ff", "java.io.IOException: Invalid long length form 0xff" },
            { "3003020105", "java.io.IOException: Invalid index -1" },
            { "010200ff", "java.io.IOException: Invalid boolean encoding" },
            { "0500", "java.io.IOException: Not a integer type: 5" },
            { "050101", "java.io.IOException: Invalid NULL encoding!" },
            { "030108", "java.io.IOException: Unused bits must be between 0 and 7" },
            { "060188", "java.io.IOException: Invalid encoding (object identifier)" },
            { "1e03616263", "java.io.IOException: Invalid length for bmp string: 3" },
            { "2380040100", "java.io.IOException: Constructed bit string must consist of bit strings: 4" },
            { "3003020105ff", "" },
            { "0405aabb", "java.io.IOException: Parsing error: unexpected EOF" },
            { "30", "java.io.IOException: Invalid encoding (EOF)!" },
            { "3001", "java.io.IOException: Parsing error: unexpected EOF" },
            { "2101ff", "java.io.IOException: Invalid encoding as constructed for type 1" },
            { "1003020105", "java.io.IOException: Invalid encoding as primitive for type 16" },
        };
        for (int i = 0; i < failures.length; i++) {
            final String hex = failures[i][0];
            String thrown = new Failure() {
                void run() throws Exception {
                    Asn1Object o = parse(hex);
                    if (hex.equals("3003020105")) {
                        o.getComponent(-1);
                    } else if (hex.equals("0500")) {
                        o.getBigInt();
                    }
                }
            }.thrown();
            Check.equal(hex, failures[i][1].length() == 0 ? "nothing thrown" : failures[i][1], thrown);
        }
    }

    /** Input made to exhaust the stack or the heap ends in IOException. */
    private void hostile() {
        StringBuffer deep = new StringBuffer();
        for (int i = 0; i < 2000; i++) {
            deep.append("3080");
        }
        final String nested = deep.toString();
        Check.equal("deep nesting", "java.io.IOException: ASN.1 nesting too deep", new Failure() {
            void run() throws Exception {
                parse(nested);
            }
        }.thrown());
        Check.equal("huge length", "java.io.IOException: Parsing error: unexpected EOF", new Failure() {
            void run() throws Exception {
                new Asn1Object(Hex.bytes("04847ffffff0aabb"), 3, true);
            }
        }.thrown());
    }
}
