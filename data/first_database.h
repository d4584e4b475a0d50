#pragma once
// The program's first start: without an engine configuration file, the database the alias
// nota_fiscal names by default is made empty (the five tables, no rows) where it belongs, so
// the screens open on it. A configured database is never made.

// Makes the database when there is no configuration file and no database file at its default
// place; otherwise, and when it cannot be made, does nothing (the screens then report what they
// meet). Copies started at the same time make one database between them.
void createDatabaseOnFirstStart();
