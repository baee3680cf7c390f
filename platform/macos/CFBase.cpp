/*
 * CFRelease deletes any CFStandInObject-derived object through its virtual destructor.
 */
#include "CFBase.h"

#include "CFObject.h"

const CFAllocatorRef kCFAllocatorDefault = nullptr;

void CFRelease(CFTypeRef object) {
    delete static_cast<const CFStandInObject*>(object);
}
