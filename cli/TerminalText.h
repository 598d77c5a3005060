#pragma once
// What the command line prints from names it read: PrintableText, shared with app/'s messages.

#include "PrintableText.h"
