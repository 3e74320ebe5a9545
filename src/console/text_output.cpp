/*
 * Defines the one shared record, which starts with the header's defaults.
 */
#include "console/text_output.h"

TextOutputRecord TextOutput;
