#pragma once

#include "platform/report/page/BoxElement.h"
#include "platform/report/page/ImageElement.h"
#include "platform/report/page/LineElement.h"
#include "platform/report/page/TextElement.h"

#include <variant>

namespace r10::report {

// One primitive of a page, in drawing order (a later element covers an earlier one).
using Element = std::variant<TextElement, BoxElement, LineElement, ImageElement>;

// The element's bounding rectangle in mm from the page's top-left corner (a line's rectangle may
// have no width or no height).
QRectF elementRectMm(const Element& element);
// Name of the definition object that produced the element.
const QString& elementObject(const Element& element);
// Name of the band that produced the element.
const QString& elementBand(const Element& element);
// Moves the element by offsetMm (rectangles, lines and text baselines alike).
void translateElement(Element& element, const QPointF& offsetMm);

} // namespace r10::report
