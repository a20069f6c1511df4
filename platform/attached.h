#pragma once

#include <QObject>

namespace platform {

// The helper of type T that `owner` holds as a direct child, nullptr if none.
// Helpers without meta-object of their own are found by their C++ type, which
// qobject_cast (and so findChild) cannot tell apart.
template <class T>
T* attached(QObject* owner)
{
    for (QObject* child : owner->children()) {
        if (auto* part = dynamic_cast<T*>(child))
            return part;
    }
    return nullptr;
}

} // namespace platform
