package pim;

import harness.Check;
import harness.Test;
import java.io.ByteArrayInputStream;
import java.io.UnsupportedEncodingException;
import java.util.Random;
import javax.microedition.pim.PIM;
import javax.microedition.pim.PIMException;

/**
 * Damaged texts: valid vCards and vCalendars cut short, with characters changed, dropped or
 * doubled and line ends broken. Each read must end with items or with the reader's own
 * refusals (PIMException, IllegalArgumentException of the Base64 codec,
 * UnsupportedEncodingException of a damaged CHARSET), never with another
 * exception; and a stream is read to its end without a loop that never ends.
 */
public final class MutationTest implements Test {
    private static final String[] SOURCES = {
        Pims.lines(new String[] {"BEGIN:VCARD", "VERSION:2.1", "N;CHARSET=UTF-8:Doe;John;;;",
            "TEL;HOME;CELL:+1 555", "EMAIL;TYPE=INTERNET:a@b", "ADR;WORK:;;1 Main;Town;;;US",
            "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db=", "c", "PHOTO;ENCODING=BASE64:AAEC",
            "BEGIN:VCARD", "FN:Nested", "END:VCARD", "BDAY:19800101", "END:VCARD"}),
        Pims.lines(new String[] {"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT",
            "SUMMARY:a", "DTSTART:20240115T100000Z", "DALARM:20240115T095000Z",
            "RRULE:W2 MO WE #5", "EXDATE:20240117T100000Z", "RNUM:3", "END:VEVENT",
            "BEGIN:VTODO", "PRIORITY:3", "STATUS:COMPLETED", "DUE:20240116", "END:VTODO",
            "END:VCALENDAR"}),
    };
    private static final String NOISE = "\r\n:;=,. \t\"=A-#+Z\u00e9";

    public void run() throws Throwable {
        Random random = new Random(44);
        PIM pim = PIM.getInstance();
        for (int round = 0; round < 1000; round++) {
            String text = mutate(SOURCES[round % SOURCES.length], random);
            ByteArrayInputStream in = new ByteArrayInputStream(text.getBytes("UTF-8"));
            for (int reads = 0; in.available() > 0; reads++) {
                if (reads > text.length()) {
                    Check.fail("round " + round + ": the reader does not get through the text");
                    break;
                }
                try {
                    pim.fromSerialFormat(in, "UTF-8");
                } catch (PIMException refused) {
                    // A text the reader refuses.
                } catch (IllegalArgumentException badBase64) {
                    // The Base64 codec's refusal ends the import.
                } catch (UnsupportedEncodingException badCharset) {
                    // A CHARSET that names no encoding ends the import.
                } catch (Exception e) {
                    Check.fail("round " + round + ": " + e + " for " + text);
                    break;
                }
            }
        }
    }

    private static String mutate(String source, Random random) {
        StringBuffer text = new StringBuffer(source);
        int changes = 1 + random.nextInt(4);
        for (int i = 0; i < changes && text.length() > 0; i++) {
            int at = random.nextInt(text.length());
            switch (random.nextInt(4)) {
                case 0:
                    text.setCharAt(at, NOISE.charAt(random.nextInt(NOISE.length())));
                    break;
                case 1:
                    text.deleteCharAt(at);
                    break;
                case 2:
                    text.insert(at, NOISE.charAt(random.nextInt(NOISE.length())));
                    break;
                default:
                    text.setLength(at);
                    break;
            }
        }
        return text.toString();
    }
}
