/*
 * Builds a band and finds its objects by exact name, returning pointers into the band's own list.
 */
#include "platform/report/definition/Band.h"

namespace r10::report {

namespace {

// Depth first, an object before its children, so the first of duplicate names wins; the child
// reports of subreports are not entered.
PrintObject* findIn(std::vector<PrintObject>& objects, const QString& objectName) {
    for (PrintObject& object : objects) {
        if (object.name == objectName)
            return &object;
        if (PrintObject* child = findIn(object.children, objectName))
            return child;
    }
    return nullptr;
}

} // namespace

Band::Band(const QString& name, qreal heightMm, std::vector<PrintObject> objects, bool dynamic)
    : name(name)
    , heightMm(heightMm)
    , dynamic(dynamic)
    , objects(std::move(objects)) {}

PrintObject* Band::findObject(const QString& objectName) {
    return findIn(objects, objectName);
}

} // namespace r10::report
