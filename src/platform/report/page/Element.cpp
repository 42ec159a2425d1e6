/*
 * Handles the four element types of the variant in one place through std::visit, so callers need
 * not know which one they hold. Lines differ from the others: they have end points instead of a
 * rectangle.
 */
#include "platform/report/page/Element.h"

namespace r10::report {

namespace {

// Inherits the call operator of each lambda, so one object serves all alternatives; a lambda
// naming the exact type wins over the generic one.
template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

QRectF elementRectMm(const Element& element) {
    // A line from (50, 20) to (10, 20) first gives a width of -40; normalized() turns that into x
    // 10, width 40, height 0.
    return std::visit(Overloaded{[](const LineElement& line) {
                                     return QRectF(line.lineMm.p1(), line.lineMm.p2()).normalized();
                                 },
                                 [](const auto& other) { return other.rectMm; }},
                      element);
}

const QString& elementObject(const Element& element) {
    // Without the explicit reference type the lambda would return a copy, and the caller's
    // reference would dangle.
    return std::visit([](const auto& e) -> const QString& { return e.object; }, element);
}

const QString& elementBand(const Element& element) {
    return std::visit([](const auto& e) -> const QString& { return e.band; }, element);
}

void translateElement(Element& element, const QPointF& offsetMm) {
    // The baselines are absolute, not relative to the rectangle, so they have to move with it.
    std::visit(Overloaded{[&](TextElement& text) {
                              text.rectMm.translate(offsetMm);
                              for (TextLine& line : text.lines)
                                  line.baselineMm += offsetMm;
                          },
                          [&](LineElement& line) { line.lineMm.translate(offsetMm); },
                          [&](auto& other) { other.rectMm.translate(offsetMm); }},
               element);
}

} // namespace r10::report
