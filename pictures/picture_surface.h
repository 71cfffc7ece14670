#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

#include "pictures/chart_picture.h"

namespace torve {

// Text with &, < and > written as XML entities.
std::string XmlEscaped(std::string_view text);

// The bytes of a picture file of width x height (pixels for PNG, points for
// SVG and PDF) that paint draws on: the SVG carries title and description as
// its own, for search and screen readers (cairo writes text as outlines), the
// PDF names the title in its metadata. Throws std::runtime_error when cairo
// cannot draw; what names the drawing in the message.
std::string PictureBytes(PictureFormat format, int width, int height, const std::string& title,
                         const std::string& description, const char* what,
                         const std::function<void(cairo_t*)>& paint);

}  // namespace torve
