// The signals' wake-up pipe (terminal/terminal_signals.h) as a wait of its
// own sees it, beside the key wait: the wait for the terminal's answers.
// Apart from the handlers' header so that the terminal's questions, which
// the port's interface names, need not know the port.
#pragma once

// Whether an ending signal has arrived; it stays pending for the device.
// The pipe is emptied; WakeForPendingSignals fills it again after the wait
// when something waits there, so that the key wait does not miss it.
bool EndingSignalArrived();
void WakeForPendingSignals();
