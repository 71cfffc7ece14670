#pragma once

typedef struct _PangoFontMap PangoFontMap;

namespace torve {

// The font map every picture lays its text out with: an application font
// configuration holding only the pictures' own font (DejaVu Sans and its
// bold, from Debian's fonts-dejavu-core), set up once per process and never
// a scan of the system's fonts. Where that font is not installed, pango's
// default map. Never null; kept for the life of the process.
PangoFontMap* PictureFontMap();

}  // namespace torve
