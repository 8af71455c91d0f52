package com.vorx.ams;

import java.io.IOException;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;

/**
 * Runs an install job for the manager on a thread of its own with a progress form; a
 * question or a failure ends the job with a message, success shows the list with the new
 * suite selected.
 */
final class InstallScreen implements Runnable, InstallListener {
    private final Manager manager;
    private final Display display;
    private final String name;
    private final SuiteDescriptor job;
    private final Gauge gauge = new Gauge(null, false, 100, 0);

    private InstallScreen(Manager manager, Display display, String name, SuiteDescriptor job) {
        this.manager = manager;
        this.display = display;
        this.name = name;
        this.job = job;
    }

    static void start(Manager manager, Display display, String name, SuiteDescriptor job,
            boolean update) {
        InstallScreen screen = new InstallScreen(manager, display, name, job);
        job.listener = screen;
        Form form = manager.progressForm(Localizer.amsTextNoArgs(42), job.getUrl(),
                screen.gauge);
        manager.showScreen(form);
        new Thread(screen).start();
    }

    /** The End key while the job runs: nothing to do. */
    static boolean endKey(Manager manager) {
        return false;
    }

    public void run() {
        String error = null;
        try {
            if (!manager.installer.install(job)) {
                InvalidJadException question = job.getQuestion();
                error = question == null ? Localizer.amsTextNoArgs(58)
                        : question.getLocalizedText(name, job.getUrl(), false);
                manager.installer.cleanUp(job);
            }
        } catch (InvalidJadException e) {
            error = e.getLocalizedText(name, job.getUrl(), false);
        } catch (IOException e) {
            error = e.toString();
        }
        manager.setTaskActive(false);
        manager.refresh();
        if (error != null) {
            System.out.println("Error: " + error);
            manager.showMessage(error, false, manager.list);
            return;
        }
        SelectorEntry suite = job.getStorageName() == null ? null
                : SelectorStream.findSuite(job.getStorageName());
        if (suite != null) {
            manager.showFolder(suite.parent == null ? SelectorStream.rootFolder()
                    : suite.parent);
            manager.selectEntry(suite);
        }
        manager.showList();
    }

    public boolean progress(int percent) {
        gauge.setValue(Math.max(0, Math.min(100, percent)));
        return true;
    }

    public void commitStarting() {
    }

    public void confirmInstall(DescriptorParser attributes) {
    }

    public void confirmTrust(SuiteDescriptor job) {
    }

    public boolean keepData() {
        return true;
    }

    public SelectorEntry chooseFolder() {
        return manager.currentFolder.kind == SelectorEntry.FOLDER ? manager.currentFolder
                : SelectorStream.rootFolder();
    }

    public void installCancelled() {
    }

    public boolean showStatus(int textId, boolean flag) {
        gauge.setLabel(Localizer.amsTextNoArgs(textId));
        return true;
    }
}
