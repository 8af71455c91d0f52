package calendar;

import harness.Test;
import java.util.Calendar;
import java.util.Date;
import java.util.EmptyStackException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.NoSuchElementException;
import java.util.Random;
import java.util.Stack;
import java.util.Timer;
import java.util.TimerTask;
import java.util.TimeZone;
import java.util.Vector;

/** A program that uses every class of java.util and prints what it sees; it must print the same
 * on every runtime. */
public class Tour implements Test {
    public void run() throws Throwable {
        Vector words = new Vector(2, 2);
        String[] text = {"the", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"};
        for (int i = 0; i < text.length; i++) {
            words.addElement(text[i]);
        }
        words.insertElementAt("very", 1);
        words.removeElement("the");
        System.out.println("vector " + words + " size " + words.size() + " capacity " + words.capacity()
                + " last 'the' at " + words.lastIndexOf("the"));

        Hashtable counts = new Hashtable();
        for (Enumeration e = words.elements(); e.hasMoreElements();) {
            String word = (String) e.nextElement();
            Integer n = (Integer) counts.get(new Integer(word.length()));
            counts.put(new Integer(word.length()), new Integer(n == null ? 1 : n.intValue() + 1));
        }
        StringBuffer lengths = new StringBuffer();
        for (int length = 0; length < 10; length++) {
            Object n = counts.get(new Integer(length));
            if (n != null) {
                lengths.append(' ').append(length).append('x').append(n);
            }
        }
        System.out.println("word lengths" + lengths + " in " + counts.size() + " entries");

        Stack stack = new Stack();
        for (int i = 0; i < words.size(); i++) {
            stack.push(words.elementAt(i));
        }
        StringBuffer reversed = new StringBuffer();
        try {
            for (;;) {
                reversed.append(stack.pop()).append(' ');
            }
        } catch (EmptyStackException e) {
            System.out.println("reversed " + reversed + "then " + e.getClass().getName());
        }
        try {
            new Vector().elements().nextElement();
        } catch (NoSuchElementException e) {
            System.out.println("an empty enumeration: " + e.getClass().getName());
        }

        Random random = new Random(2026);
        System.out.println("dice " + (random.nextInt(6) + 1) + " " + (random.nextInt(6) + 1) + " "
                + (random.nextInt(6) + 1) + ", a long " + random.nextLong());

        TimeZone zone = TimeZone.getTimeZone("GMT+09:00");
        Calendar calendar = Calendar.getInstance(zone);
        calendar.setTime(new Date(1234567890000L));
        System.out.println("in " + zone.getID() + " it was " + calendar.get(Calendar.YEAR) + "-"
                + (calendar.get(Calendar.MONTH) + 1) + "-" + calendar.get(Calendar.DAY_OF_MONTH) + " "
                + calendar.get(Calendar.HOUR_OF_DAY) + ":" + calendar.get(Calendar.MINUTE)
                + ", day " + calendar.get(Calendar.DAY_OF_WEEK) + " of the week");
        calendar.set(Calendar.MONTH, Calendar.DECEMBER);
        calendar.set(Calendar.DATE, 32);
        System.out.println("December 32nd is " + calendar.get(Calendar.YEAR) + "-"
                + (calendar.get(Calendar.MONTH) + 1) + "-" + calendar.get(Calendar.DATE));
        System.out.println("in GMT: " + new Date(1234567890000L).getTime() / 1000 + " s, "
                + TimeZone.getTimeZone("GMT").getRawOffset() + " offset");

        final StringBuffer ran = new StringBuffer();
        final StringBuffer ticks = new StringBuffer();
        final int[] done = {0};
        Timer timer = new Timer();
        String[] names = {"third", "first", "second"};
        int[] delays = {30, 10, 20};
        // The times count from one instant well ahead, so the order is the times' whatever
        // the gaps between the schedule calls on a loaded machine.
        long start = System.currentTimeMillis() + 500;
        for (int i = 0; i < names.length; i++) {
            final String name = names[i];
            timer.schedule(new TimerTask() {
                public void run() {
                    synchronized (done) {
                        ran.append(name).append(' ');
                        done[0]++;
                        done.notifyAll();
                    }
                }
            }, new Date(start + delays[i]));
        }
        timer.schedule(new TimerTask() {
            int runs;

            public void run() {
                synchronized (done) {
                    if (++runs == 3) {
                        cancel();
                        ticks.append("ticked thrice");
                        done[0]++;
                        done.notifyAll();
                    }
                }
            }
        }, 5, 5);
        synchronized (done) {
            while (done[0] < 4) {
                done.wait();
            }
        }
        timer.cancel();
        System.out.println("timer: " + ran + ticks);
    }
}
