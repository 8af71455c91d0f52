package com.vorx.ams.session;

import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.vm.RunStates;

/**
 * One pass of the scheduling loop, the scheduler lock held: the run level followed, the
 * foreground kept, then the MIDlet with the highest state moved on; the pass ends waiting
 * on the lock unless it changed something the next pass must see at once. A MIDlet asked to
 * end that does not within RunningTable.DESTROY_BOUND ms is abandoned.
 */
final class SchedulingPass implements MIDletLifecycleState {
    private SchedulingPass() {
    }

    static void run() throws InterruptedException {
        RunLevels.follow();
        if (RunLevels.inFront()) {
            Foreground.keepShown();
        } else {
            Foreground.leave();
        }

        MIDletProxy picked = RunningTable.highestState();
        int hint = -1;
        switch (picked == null ? -1 : picked.getState()) {
            case WAITING:
                if (RunLevels.current <= RunStates.PAUSED) {
                    picked.savedState = WAITING;
                    picked.setState(PAUSED);
                } else {
                    picked.requestState(START_REQUESTED);
                }
                return;
            case ACTIVE_BACKGROUND:
                if (SystemEvents.followEndKey()) {
                    return;
                }
                hint = 3;
                break;
            case ACTIVE:
                hint = 2;
                break;
            case PAUSED:
                if (RunLevels.current != RunStates.PAUSED) {
                    Session.taskManager.showTaskList();
                    Foreground.showTaskManager();
                    return;
                }
                hint = 1;
                break;
            default:
                break;
        }
        int report = RunLevels.current == RunStates.PAUSED
                && picked == Session.taskManagerProxy && RunningTable.allApplicationsPaused()
                ? RunStates.PAUSED : hint;
        RunLevels.reportReached(report);
        long ending = RunningTable.abandonOverdue(System.currentTimeMillis());
        if (ending > 0) {
            Scheduler.lock.wait(ending);
        } else if (ending == 0) {
            Scheduler.lock.wait();
        }
    }
}
