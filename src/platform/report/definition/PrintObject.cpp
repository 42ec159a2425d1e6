/*
 * Builds printable objects of each kind: a shared helper sets the kind, name, rectangle and text
 * style, then the builder adds what its kind needs, and the other fields keep their defaults. The
 * copy, move and destroy operations also live here, because they need the full definition of
 * Report, which itself holds bands of PrintObjects.
 */
#include "platform/report/definition/PrintObject.h"

#include "platform/report/definition/Report.h"

namespace r10::report {

// ValuePtr<Report> copies and deletes a Report, so these are defaulted after Report.h is included;
// defaulted in the header, they would meet an incomplete type.
PrintObject::PrintObject() = default;
PrintObject::~PrintObject() = default;
// A deep copy: region children and the child report are duplicated, so changing the copy's leaves
// the original as it was, though both child reports point to the same pipeline.
PrintObject::PrintObject(const PrintObject&) = default;
PrintObject& PrintObject::operator=(const PrintObject&) = default;
PrintObject::PrintObject(PrintObject&&) noexcept = default;
PrintObject& PrintObject::operator=(PrintObject&&) noexcept = default;

namespace {

PrintObject makeObject(ObjectKind kind, const QString& name, const QRectF& rectMm,
                       const TextStyle& style = {}) {
    PrintObject result;
    result.kind = kind;
    result.name = name;
    result.rectMm = rectMm;
    result.style = style;
    return result;
}

} // namespace

PrintObject PrintObject::label(const QString& name, const QString& caption, const QRectF& rectMm,
                               const TextStyle& style) {
    PrintObject object = makeObject(ObjectKind::Label, name, rectMm, style);
    object.caption = caption;
    return object;
}

PrintObject PrintObject::dataText(const QString& name, const QString& field, const QRectF& rectMm,
                                  const TextStyle& style) {
    PrintObject object = makeObject(ObjectKind::DataText, name, rectMm, style);
    object.field = field;
    return object;
}

PrintObject PrintObject::dataSum(const QString& name, const QString& field, const QRectF& rectMm,
                                 const TextStyle& style) {
    PrintObject object = makeObject(ObjectKind::DataSum, name, rectMm, style);
    object.field = field;
    return object;
}

PrintObject PrintObject::systemVariable(const QString& name, SystemVariableKind variable,
                                        const QRectF& rectMm, const TextStyle& style) {
    PrintObject object = makeObject(ObjectKind::SystemVariable, name, rectMm, style);
    object.variable = variable;
    return object;
}

PrintObject PrintObject::box(const QString& name, const QRectF& rectMm) {
    return makeObject(ObjectKind::Box, name, rectMm);
}

PrintObject PrintObject::line(const QString& name, LineOrientation orientation, const QRectF& rectMm) {
    PrintObject object = makeObject(ObjectKind::Line, name, rectMm);
    object.orientation = orientation;
    return object;
}

PrintObject PrintObject::image(const QString& name, const QRectF& rectMm) {
    return makeObject(ObjectKind::Image, name, rectMm);
}

PrintObject PrintObject::region(const QString& name, const QRectF& rectMm,
                                std::vector<PrintObject> children) {
    PrintObject object = makeObject(ObjectKind::Region, name, rectMm);
    // The member defaults are a box's, white fill and black outline; unless cleared here, a region
    // would carry both.
    object.fill.reset();
    object.stroke.reset();
    object.children = std::move(children);
    return object;
}

PrintObject PrintObject::subreport(const QString& name, const QRectF& rectMm, Report child) {
    PrintObject object = makeObject(ObjectKind::Subreport, name, rectMm);
    // The child arrives by value and moves to the heap without a further copy; from here on this
    // object owns it.
    object.childReport = ValuePtr<Report>(std::make_unique<Report>(std::move(child)));
    return object;
}

} // namespace r10::report
