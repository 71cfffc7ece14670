#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace torve {

// An RGB24 image surface as PNG bytes, compressed at zlib's fastest level
// (libpng's fast flag): a chart's flat areas still compress to a file near
// the default level's, for a fraction of the work. Throws std::runtime_error
// when libpng cannot write it, std::bad_alloc when memory runs out.
std::string PngOfSurface(cairo_surface_t* surface);

}  // namespace torve
