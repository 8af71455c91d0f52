package com.vorx.security;

import com.vorx.ams.Main;
import java.io.IOException;

/**
 * What the security model keeps of a suite: its permission levels, made on first use, and
 * whether it is signed. A suite that is not installed gets the domain given on the command
 * line (none by default) and no stored choices.
 */
public class SuiteSecurityRecord {
    protected SuitePermissions permissions;
    protected boolean signed;

    public SuitePermissions getPermissions() {
        if (permissions == null) {
            permissions = new SuitePermissions(Main.domain(), null, null);
        }
        return permissions;
    }

    /** Records a user's answer for a group for this run. */
    public void setPermission(int group, int answer) throws IOException {
        getPermissions().setGroupSetting(group, answer, null);
    }

    public String getSignerText() {
        return "None";
    }

    public boolean isSigned() {
        getPermissions();
        return signed;
    }
}
