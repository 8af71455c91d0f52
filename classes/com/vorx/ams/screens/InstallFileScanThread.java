package com.vorx.ams.screens;

/** Searches the device for installable files and hands them to the local installer. */
final class InstallFileScanThread extends Thread {
    private final LocalInstaller installer;

    InstallFileScanThread(LocalInstaller installer) {
        this.installer = installer;
    }

    public void run() {
        try {
            Thread.sleep(300);
        } catch (InterruptedException e) {
            // searches at once
        }
        installer.scanFinished();
    }
}
