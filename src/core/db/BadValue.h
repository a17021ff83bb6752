#pragma once
// The server refused a value of the statement as data (text typed where it
// wants a number): a look-up of such a value finds nothing. Any other error (a
// lost connection, a refused statement) is one the user must be told of, so a
// handler that answers "not found" on an error does it only for this one.
#include "db/Error.h"

namespace db {

class BadValue : public Error {
public:
    using Error::Error;
};

inline bool isBadValue(const Error& e) {
    return dynamic_cast<const BadValue*>(&e) != nullptr;
}

} // namespace db
