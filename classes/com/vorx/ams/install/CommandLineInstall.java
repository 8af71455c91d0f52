package com.vorx.ams.install;

import com.vorx.ams.CommandRunner;
import com.vorx.ams.CommandState;
import com.vorx.ams.registry.InvalidJadException;
import java.io.IOException;

/**
 * The install of "-install URL" (and "-installrun"): a job from the command state, run
 * without questions unless forced answers them. A failure is thrown with its status line and
 * reason text, which the command line prints before it ends with a failure status; a
 * descriptor server or descriptor that cannot be found is left as the state's result. The
 * platform's stop request breaks it off (InstallInterrupt): it fails as interrupted.
 */
public final class CommandLineInstall implements CommandRunner.InstallHook {
    /**
     * The install job of the command state's URL: its force, hidden, memory, credential,
     * original-URL and JAR settings (the JAR URL is then taken from the state).
     */
    public static SuiteDescriptor jobOf(CommandState state) {
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(state.url, state.force, SuiteDescriptor.FROM_COMMAND_LINE);
        job.hidden = state.hidden;
        job.memInstall = state.memInstall;
        job.userName = state.userName;
        job.password = state.password;
        job.originalJadUrl = state.originalJadUrl;
        job.sameServer = state.suiteRequest;
        state.suiteRequest = false;
        if (state.jarUrl != null) {
            job.jarUrl = state.jarUrl;
            state.jarUrl = null;
        }
        return job;
    }

    /** The install; the host copies of one that did not install anything are deleted. */
    public String install(CommandState state) throws Exception {
        SuiteDescriptor job = jobOf(state);
        String storageName = null;
        try {
            storageName = install(job, state);
            return storageName;
        } finally {
            if (storageName == null) {
                HostCopies.discard(job.url);
            }
        }
    }

    private static String install(SuiteDescriptor job, CommandState state) throws Exception {
        Installer installer = Installer.getInstance();
        InstallInterrupt.watch();
        InvalidJadException failure;
        try {
            if (installer.install(job)) {
                return job.storageName;
            }
            failure = job.question;
        } catch (InvalidJadException e) {
            failure = e;
        } catch (IOException e) {
            installer.cleanUp(job);
            throw new IOException(interrupted() ? INTERRUPTED : describe(job, e.getMessage()));
        }
        installer.cleanUp(job);
        if (interrupted()) {
            // Whatever the broken download reported, the stop is the reason.
            throw new IOException(INTERRUPTED);
        }
        if (failure == null) {
            throw new IOException(describe(job, "cancelled"));
        }
        if (failure.getReason() == InvalidJadException.JAD_SERVER_NOT_FOUND) {
            state.result = -4;
            return null;
        }
        if (failure.getReason() == InvalidJadException.JAD_NOT_FOUND) {
            state.result = -5;
            return null;
        }
        String text = failure.getDetail();
        if (failure.getReason() == InvalidJadException.INVALID_VALUE
                && failure.getDetail1() != null) {
            text += ": " + failure.getDetail1();
        } else if (failure.getReason() == InvalidJadException.DOWNLOAD_FULL
                && failure.getDetail2() != null) {
            // The file and the system's reason of a write that failed.
            text += ": " + failure.getDetail2();
        }
        throw new IOException(describe(job, text + " (reason " + failure.getReason() + ")"));
    }

    /** Why an install that the platform's stop broke off failed. */
    static final String INTERRUPTED = "the install was interrupted: the program was asked "
            + "to stop";

    /** Whether the platform's stop broke the install off (InstallInterrupt). */
    private static boolean interrupted() {
        return InstallInterrupt.stopped();
    }

    /** The job's status line, when it has one, before the text. */
    private static String describe(SuiteDescriptor job, String text) {
        String status = job.getStatusLine();
        return status.length() == 0 ? text : status + ": " + text;
    }
}
