// The team's built-in logo picture.
#ifndef TEAM_KORVEL_LOGO_H
#define TEAM_KORVEL_LOGO_H

// An XPM array of 1 + 20 + 64 strings: the values line "64 64 20 1", the colour lines and the
// pixel rows, as TeamGraphic::createXpmTiles takes it.
extern const char* const KORVEL_LOGO_XPM[];

#endif
