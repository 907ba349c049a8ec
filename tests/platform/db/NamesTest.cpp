#include <gtest/gtest.h>

#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"

using namespace tamvex;

TEST(Names, IdentAcceptsOnlyUpperCaseNamesUpTo30Chars)
{
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"A", true},
        {"SYSADM", true},
        {"PARTY_MST2", true},
        {"A_9", true},
        {"SYS#X", false},  // both engines must take the name unquoted
        {"SYS$X", false},
        {"A$#_9", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", true},   // 30
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", false}, // 31
        {"", false},
        {"sysadm", false},
        {"Sysadm", false},
        {"1ABC", false},
        {"_ABC", false},
        {"SYS ADM", false},
        {"SYS-ADM", false},
        {"SYS.ADM", false},
        {"A;DROP", false},
        {"A'B", false},
        {"A\"B", false},
        {"\xC3\x84" "BC", false},  // non-ASCII letter
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(isIdent(name), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(Ident(name), name);
        } else {
            try {
                Ident(name);
                ADD_FAILURE() << "accepted " << c.name;
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().startsWith("Invalid name: ")) << e.text().toStdString();
            }
        }
    }
}

TEST(Names, QualifiedChecksBothParts)
{
    EXPECT_EQ(qualified("SYSADM", "PARTYMST"), "SYSADM.PARTYMST");
    EXPECT_THROW(qualified("sysadm", "PARTYMST"), DbError);
    EXPECT_THROW(qualified("SYSADM", "PARTYMST; DROP TABLE X"), DbError);
    EXPECT_THROW(qualified("", "PARTYMST"), DbError);
}

TEST(Dialect, MapsOracleTypesOutsideQuotes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"CODE VARCHAR2(10)", "CODE VARCHAR(10)"},
        {"CODE varchar2(10)", "CODE VARCHAR(10)"},
        {"CODE VARCHAR2(10 BYTE)", "CODE VARCHAR(10)"},
        {"AMT NUMBER(15,2)", "AMT NUMERIC(15,2)"},
        {"AMT NUMBER(15, 2) DEFAULT 0", "AMT NUMERIC(15, 2) DEFAULT 0"},
        {"QTY number(10)", "QTY NUMERIC(10)"},
        {"RATE NUMBER", "RATE NUMERIC"},
        {"RATE NUMBER,X DATE", "RATE NUMERIC,X DATE"},
        {"TR_DATE DATE", "TR_DATE DATE"},
        {"ACNUMBER NUMBER(5), NUMBER_X VARCHAR2(2)", "ACNUMBER NUMERIC(5), NUMBER_X VARCHAR(2)"},
        {"FLAG VARCHAR2(1) DEFAULT 'NUMBER VARCHAR2(3)'", "FLAG VARCHAR(1) DEFAULT 'NUMBER VARCHAR2(3)'"},
        {"FLAG VARCHAR2(4) DEFAULT 'it''s NUMBER'", "FLAG VARCHAR(4) DEFAULT 'it''s NUMBER'"},
        {"\"NUMBER\" NUMBER(3)", "\"NUMBER\" NUMERIC(3)"},
    };
    for (const Case& c : cases) {
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            EXPECT_EQ(dialect::ddl(e, c.in).toStdString(), std::string(c.out)) << c.in;
    }
}
