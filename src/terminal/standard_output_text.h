// The terminal on standard output as printed text finds it
// (console/text_output.h): its width and whether the locale is UTF-8.
#pragma once

#include "console/text_output.h"

// Asked when called: the width from the terminal on standard output (80
// when there is none), the locale from the environment.
TextOutputRecord StandardOutputText();
