// The labels keep their tables in the label database beside the program
// (LabelDatabase.h), not in the main database.
#include "db/Schema.h"

void registerSchema_labels(db::SchemaRegistry&) {}
