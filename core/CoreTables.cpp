/*
 * Describes the tables of the application core as plain data: names, typed columns, lists of
 * column names and, for the user table, a first row. SettingTable() and UserTable() each keep one
 * definition and hand out a reference to it, while CoreTables() puts copies of both in a new list
 * beside the tables it spells out itself. The initialisers go by position, so an empty list holds
 * the place for those after it.
 */
#include "core/CoreTables.h"

namespace korvale {

namespace {
// Permission bits of the default user: Administer, AddSymbol, DeleteSymbol, EditPriceData.
constexpr int AllPermissions = 1 | 2 | 4 | 16;
} // namespace

const TableDef &SettingTable()
{
    using T = ColumnType;
    // Built once at the first call, even when threads call together, and kept until the program
    // ends, so the reference stays valid.
    static const TableDef table{
        QStringLiteral("Setting"),
        {{QStringLiteral("Name"), T::Text, true}, {QStringLiteral("Value"), T::Text}},
        {},
        {{QStringLiteral("Name")}}};
    return table;
}

const TableDef &UserTable()
{
    using T = ColumnType;
    // The row at the end matches by position the four column names before it: Id 1, UserName and
    // CommonName Administrator, Permissions 1 + 2 + 4 + 16 = 23. Change both lists together.
    static const TableDef table{
        QStringLiteral("User"),
        {{QStringLiteral("Id"), T::Id},
         {QStringLiteral("UserName"), T::Text, true},
         {QStringLiteral("PassWord"), T::Text},
         {QStringLiteral("CommonName"), T::Text},
         {QStringLiteral("FirstName"), T::Text},
         {QStringLiteral("LastName"), T::Text},
         {QStringLiteral("EmailAddress"), T::Text},
         {QStringLiteral("PhoneNumber"), T::Text},
         {QStringLiteral("Permissions"), T::Integer},
         {QStringLiteral("LastSignon"), T::DateTime}},
        {{QStringLiteral("UserName")}},
        {},
        {QStringLiteral("Id"), QStringLiteral("UserName"), QStringLiteral("CommonName"),
         QStringLiteral("Permissions")},
        {{1, QStringLiteral("Administrator"), QStringLiteral("Administrator"), AllPermissions}}};
    return table;
}

// User is a reserved word in PostgreSQL and Index a keyword in SQLite, so statements need them in
// double quotes; DBConnection::adapt() lower-cases quoted names for PostgreSQL.
QList<TableDef> CoreTables()
{
    using T = ColumnType;
    // In the tables spelled out here, the text columns marked true are the ones named again in the
    // list after the columns; whole-number columns in that list carry no mark.
    return {
        SettingTable(),
        {QStringLiteral("SavedProperty"),
         {{QStringLiteral("UserId"), T::Integer},
          {QStringLiteral("ClassName"), T::Text, true},
          {QStringLiteral("ObjectKey"), T::Text, true},
          {QStringLiteral("PropertyName"), T::Text, true},
          {QStringLiteral("DataType"), T::Integer},
          {QStringLiteral("Value"), T::Text}},
         {{QStringLiteral("UserId"), QStringLiteral("ClassName"), QStringLiteral("ObjectKey"),
           QStringLiteral("PropertyName")}}},
        UserTable(),
        {QStringLiteral("UserProperty"),
         {{QStringLiteral("Id"), T::Id},
          {QStringLiteral("UserId"), T::Integer},
          {QStringLiteral("ObjectClassName"), T::Text, true},
          {QStringLiteral("Name"), T::Text, true},
          {QStringLiteral("Caption"), T::Text},
          {QStringLiteral("Type"), T::Integer},
          {QStringLiteral("Description"), T::Text},
          {QStringLiteral("Attributes"), T::Integer},
          {QStringLiteral("Index"), T::Integer},
          {QStringLiteral("Value"), T::Text}},
         {{QStringLiteral("UserId"), QStringLiteral("ObjectClassName"), QStringLiteral("Name")}}},
        {QStringLiteral("UserPropertyOption"),
         {{QStringLiteral("PropertyId"), T::Integer},
          {QStringLiteral("Prompt"), T::Text, true},
          {QStringLiteral("Index"), T::Integer},
          {QStringLiteral("Value"), T::Text}},
         {{QStringLiteral("PropertyId"), QStringLiteral("Prompt")}}},
        {QStringLiteral("UserPropertyValue"),
         {{QStringLiteral("PropertyId"), T::Integer},
          {QStringLiteral("ObjectId"), T::Integer},
          {QStringLiteral("Value"), T::Text}},
         {{QStringLiteral("PropertyId"), QStringLiteral("ObjectId")}}},
    };
}

} // namespace korvale
