// Test seams of the text: the reset of the fonts.
#pragma once

// Releases every loaded font and forgets every file met.
void ResetFontsForTests();
