package mediatest;

/**
 * The media test program: "mediatest.Main <scenario> [arguments]" runs one scenario and
 * ends with status 0 when none of its checks failed. Files named in arguments are resources
 * of the JAR (the test driver adds them).
 */
public final class Main {
    public static void main(String[] args) throws Exception {
        String scenario = args.length > 0 ? args[0] : "";
        String[] rest = new String[Math.max(0, args.length - 1)];
        System.arraycopy(args, 1, rest, 0, rest.length);
        if (scenario.equals("play")) {
            Playback.play(rest);
        } else if (scenario.equals("mix")) {
            Playback.mix(rest);
        } else if (scenario.equals("tones")) {
            Playback.tones();
        } else if (scenario.equals("states")) {
            States.run(rest[0]);
        } else if (scenario.equals("listeners")) {
            Listeners.run(rest[0]);
        } else if (scenario.equals("errors")) {
            Errors.run(rest[0]);
        } else if (scenario.equals("midi-parser")) {
            MidiFiles.run();
        } else if (scenario.equals("loops")) {
            Midi.play(rest);
        } else if (scenario.equals("ticking")) {
            // As loops, beside a ticking thread that no player may hold up for long.
            Ticker ticker = Ticker.begin();
            Midi.play(rest);
            long gap = ticker.end();
            System.out.println("longest tick gap " + gap + " ms");
            Check.isTrue("the ticker kept ticking: a gap of " + gap + " ms", gap < 1000);
        } else if (scenario.equals("http")) {
            HttpMedia.run(rest[0]);
        } else if (scenario.equals("midi-flood")) {
            MidiFlood.run(rest[0]);
        } else if (scenario.equals("midi-pad")) {
            MidiFlood.pad(rest[0]);
        } else if (scenario.equals("realize-ticking")) {
            Playback.realizeTicking(rest[0], Integer.parseInt(rest[1]), Integer.parseInt(rest[2]));
        } else if (scenario.equals("dropped")) {
            Dropped.run(rest[0], Integer.parseInt(rest[1]), Integer.parseInt(rest[2]),
                    Integer.parseInt(rest[3]));
        } else if (scenario.equals("suite-streams")) {
            SuiteStreams.run(rest[0], Integer.parseInt(rest[1]));
        } else if (scenario.equals("midi-stop")) {
            Midi.stop(rest[0]);
        } else if (scenario.equals("midi-device")) {
            DeviceMidi.run();
        } else if (scenario.equals("sound")) {
            Sounds.run();
        } else {
            System.out.println("FAIL unknown scenario " + scenario);
            Check.failures++;
        }
        System.out.println(Check.failures == 0 ? "PASS" : "FAIL " + Check.failures + " checks");
        // The native event dispatcher's thread never ends by itself.
        System.exit(Check.failures == 0 ? 0 : 1);
    }
}
