package com.vorx.ams.install;

import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.util.ProgressListener;

/**
 * What an install asks of the screen that runs it. The installer calls these on the install
 * thread; a false answer to progress asks the step in progress to stop.
 */
public interface InstallListener extends ProgressListener {
    /** The job is being committed and can no longer be cancelled. */
    void commitStarting();

    /** Shows the suite's attributes and asks whether to install. */
    void confirmInstall(DescriptorParser attributes);

    /** Shows the suite's trust (the unsigned-suite warning or its signer) and asks. */
    void confirmTrust(SuiteDescriptor job);

    /** Whether the record stores of the version being replaced are kept. */
    boolean keepData();

    /** The folder for a new suite, or null to give up. */
    SelectorEntry chooseFolder();

    void installCancelled();

    /** Shows the application-manager text textId. */
    boolean showStatus(int textId, boolean flag);
}
