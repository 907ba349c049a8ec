// The Oracle-compatible functions on PostgreSQL. They live in schema TAMVEX_SQL, which every
// connection puts ahead of pg_catalog in its search_path, and answer as the SQLite versions
// (SqliteFunctions.cpp) do: same rounding in decimal terms (a double through its 15
// significant digits, as PostgreSQL's float8 -> numeric cast does), empty text as NULL, same
// TO_DATE / TO_CHAR formats. Overloads are laid out so that calls resolve without casts for
// text, bigint, numeric and date binds and for int / numeric literals.
#include "platform/db/PostgresSetup.h"

#include <QCryptographicHash>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {

namespace {

const char* const kFixed[] = {
    // Errors raised from inside SQL functions (their argument depends on the input, so
    // constant folding cannot raise them early).
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.RAISE_NUMERIC(msg text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
       AS $f$ BEGIN RAISE EXCEPTION '%', msg; END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.RAISE_TEXT(msg text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
       AS $f$ BEGIN RAISE EXCEPTION '%', msg; END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.RAISE_DATE(msg text) RETURNS date LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
       AS $f$ BEGIN RAISE EXCEPTION '%', msg; END $f$)",

    // NVL, NVL2
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.NVL(anycompatible, anycompatible) RETURNS anycompatible
       LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT COALESCE($1, $2) $f$)",

    // TO_NUMBER
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_NUMBER(text) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 IS NULL OR $1 = '' THEN NULL
                   WHEN $1 ~ '^[ \t\r\n]*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?[ \t\r\n]*$'
                   THEN pg_catalog.btrim($1, E' \t\r\n')::numeric
                   ELSE TAMVEX_SQL.RAISE_NUMERIC('TO_NUMBER: invalid number: ' || $1) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_NUMBER(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_NUMBER(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_NUMBER(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_NUMBER(integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",

    // ROUND: half away from zero; a double rounds through its 15 significant digits.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(numeric, integer) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1, LEAST(GREATEST($2, -1000), 1000)) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(numeric, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1, LEAST(GREATEST($2, -1000), 1000)::integer) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(double precision) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1::numeric) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(double precision, integer) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1::numeric, LEAST(GREATEST($2, -1000), 1000)) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(double precision, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.round($1::numeric, LEAST(GREATEST($2, -1000), 1000)::integer) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(bigint, integer) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 >= 0 THEN $1 ELSE pg_catalog.round($1::numeric, GREATEST($2, -1000))::bigint END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(bigint, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 >= 0 THEN $1 ELSE pg_catalog.round($1::numeric, GREATEST($2, -1000)::integer)::bigint END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(integer, integer) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.ROUND($1::bigint, $2) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ROUND(integer, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.ROUND($1::bigint, $2) $f$)",

    // TRUNC of numbers
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(numeric, integer) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1, LEAST(GREATEST($2, -1000), 1000)) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(numeric, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1, LEAST(GREATEST($2, -1000), 1000)::integer) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(double precision) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1::numeric) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(double precision, integer) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1::numeric, LEAST(GREATEST($2, -1000), 1000)) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(double precision, bigint) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trunc($1::numeric, LEAST(GREATEST($2, -1000), 1000)::integer) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(bigint, integer) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 >= 0 THEN $1 ELSE pg_catalog.trunc($1::numeric, GREATEST($2, -1000))::bigint END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(bigint, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 >= 0 THEN $1 ELSE pg_catalog.trunc($1::numeric, GREATEST($2, -1000)::integer)::bigint END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(integer, integer) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TRUNC($1::bigint, $2) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(integer, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TRUNC($1::bigint, $2) $f$)",

    // TRUNC of dates: DD (default), MM / MON / MONTH, YYYY / YY / YEAR.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(date) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(date, text) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
                   WHEN pg_catalog.upper(pg_catalog.btrim($2)) IN ('MM', 'MON', 'MONTH')
                   THEN pg_catalog.date_trunc('month', $1::timestamp)::date
                   WHEN pg_catalog.upper(pg_catalog.btrim($2)) IN ('YYYY', 'YY', 'YEAR')
                   THEN pg_catalog.date_trunc('year', $1::timestamp)::date
                   WHEN pg_catalog.upper(pg_catalog.btrim($2)) = 'DD' THEN $1
                   ELSE TAMVEX_SQL.RAISE_DATE('TRUNC: unsupported date format: ' || $2) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(timestamp) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1::date $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TRUNC(timestamp, text) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TRUNC($1::date, $2) $f$)",

    // CEIL / FLOOR: a double through its 15 significant digits (0.1 * 3 is 0.3).
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.CEIL(double precision) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.ceil($1::numeric) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.CEIL(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.CEIL(integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.FLOOR(double precision) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.floor($1::numeric) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.FLOOR(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.FLOOR(integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1 $f$)",

    // MOD: sign of the dividend; MOD(a, 0) = a.
    // With a fraction the remainder keeps the 15 significant digits of the larger operand.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.MOD(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $2 = 0 THEN $1
                   WHEN pg_catalog.scale($1) = 0 AND pg_catalog.scale($2) = 0 THEN pg_catalog.mod($1, $2)
                   ELSE pg_catalog.round(pg_catalog.mod($1, $2),
                          14 - pg_catalog.floor(pg_catalog.log(GREATEST(pg_catalog.abs($1), pg_catalog.abs($2))))::integer)
              END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.MOD(double precision, double precision) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.MOD($1::numeric, $2::numeric) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.MOD(bigint, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.MOD(integer, integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT CASE WHEN $2 = 0 THEN $1 ELSE pg_catalog.mod($1, $2) END $f$)",

    // ADD_MONTHS: the last day of a month goes to the last day of the target month.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.ADD_MONTHS(date, numeric) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 = (pg_catalog.date_trunc('month', $1::timestamp) + interval '1 month' - interval '1 day')::date
                   THEN (pg_catalog.date_trunc('month', $1::timestamp)
                         + pg_catalog.make_interval(months => pg_catalog.trunc($2)::integer + 1) - interval '1 day')::date
                   ELSE ($1::timestamp + pg_catalog.make_interval(months => pg_catalog.trunc($2)::integer))::date END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.LAST_DAY(date) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT (pg_catalog.date_trunc('month', $1::timestamp) + interval '1 month' - interval '1 day')::date $f$)",

    // INSTR
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.INSTR(text, text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.strpos($1, NULLIF($2, '')) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.INSTR(s text, sub text, pos bigint, occ bigint) RETURNS integer
       LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
       DECLARE
         len integer := pg_catalog.length(s);
         sl integer := pg_catalog.length(sub);
         pos1 bigint;
         found bigint := 0;
       BEGIN
         IF occ < 1 THEN RAISE EXCEPTION 'INSTR: occurrence must be pos1 least 1'; END IF;
         IF sub = '' THEN RETURN NULL; END IF;
         IF pos = 0 OR pos > len OR -pos > len THEN RETURN 0; END IF;
         IF pos > 0 THEN
           pos1 := pos;
           FOR k IN 1..occ LOOP
             found := pg_catalog.strpos(pg_catalog.substr(s, pos1::integer), sub);
             IF found = 0 THEN RETURN 0; END IF;
             found := pos1 + found - 1;
             pos1 := found + 1;
           END LOOP;
         ELSE
           pos1 := len + pos + 1;
           FOR k IN 1..occ LOOP
             found := 0;
             WHILE pos1 >= 1 LOOP
               IF pg_catalog.substr(s, pos1::integer, sl) = sub THEN found := pos1; EXIT; END IF;
               pos1 := pos1 - 1;
             END LOOP;
             IF found = 0 THEN RETURN 0; END IF;
             pos1 := found - 1;
           END LOOP;
         END IF;
         RETURN found;
       END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.INSTR(text, text, bigint) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.INSTR($1, $2, $3, 1::bigint) $f$)",

    // SUBSTR: position 0 is 1, a negative one counts from the end; a length below 1 is NULL.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.SUBSTR(text, bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN (CASE WHEN $2 > 0 THEN $2 WHEN $2 = 0 THEN 1 ELSE pg_catalog.length($1) + $2 + 1 END)
                        NOT BETWEEN 1 AND pg_catalog.length($1) THEN NULL
                   ELSE pg_catalog.substr($1, (CASE WHEN $2 > 0 THEN $2 WHEN $2 = 0 THEN 1
                                                    ELSE pg_catalog.length($1) + $2 + 1 END)::integer) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.SUBSTR(text, bigint, bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $3 < 1 THEN NULL
                   WHEN (CASE WHEN $2 > 0 THEN $2 WHEN $2 = 0 THEN 1 ELSE pg_catalog.length($1) + $2 + 1 END)
                        NOT BETWEEN 1 AND pg_catalog.length($1) THEN NULL
                   ELSE pg_catalog.substr($1, (CASE WHEN $2 > 0 THEN $2 WHEN $2 = 0 THEN 1
                                                    ELSE pg_catalog.length($1) + $2 + 1 END)::integer,
                                          LEAST($3, 2147483647)::integer) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.SUBSTR(text, integer) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.SUBSTR($1, $2::bigint) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.SUBSTR(text, integer, integer) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.SUBSTR($1, $2::bigint, $3::bigint) $f$)",

    // REPLACE with two arguments removes the text searched for.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.REPLACE(text, text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT NULLIF(CASE WHEN $2 IS NULL OR $2 = '' THEN $1 ELSE pg_catalog.replace($1, $2, '') END, '') $f$)",

    // Number and date text, as the SQLite functions lay them out.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.IS_NUMBER_FORMAT(f text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
       AS $f$ SELECT f ~ '^([Ff][Mm])?[09,.]+$' AND f !~ '\..*\.' $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.FMT_NUMBER(x numeric, format text) RETURNS text
       LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
       DECLARE
         f text := format;
         fm boolean := false;
         point integer;
         intfmt text;
         fracfmt text;
         places integer;
         r numeric;
         neg boolean;
         digits text;
         intdigits text;
         frac text;
         intpos integer := 0;
         firstzero integer := -1;
         forced integer;
         shown integer;
         padded text;
         region text := '';
         idx integer := 0;
         c text;
         k integer;
         body text;
       BEGIN
         IF pg_catalog.upper(pg_catalog.substr(f, 1, 2)) = 'FM' THEN
           fm := true;
           f := pg_catalog.substr(f, 3);
         END IF;
         point := pg_catalog.strpos(f, '.');
         IF point = 0 THEN
           intfmt := f;
           fracfmt := '';
         ELSE
           intfmt := pg_catalog.substr(f, 1, point - 1);
           fracfmt := pg_catalog.substr(f, point + 1);
         END IF;
         IF pg_catalog.strpos(fracfmt, ',') > 0 THEN RAISE EXCEPTION 'TO_CHAR: bad number format'; END IF;
         places := pg_catalog.length(fracfmt);
         r := pg_catalog.round(x, places);
         neg := r < 0;
         digits := pg_catalog.abs(r)::text;
         intdigits := pg_catalog.split_part(digits, '.', 1);
         IF intdigits = '0' THEN intdigits := ''; END IF;
         frac := pg_catalog.rpad(pg_catalog.split_part(digits, '.', 2), places, '0');
         FOR k IN 1..pg_catalog.length(intfmt) LOOP
           c := pg_catalog.substr(intfmt, k, 1);
           IF c = '9' OR c = '0' THEN
             IF c = '0' AND firstzero < 0 THEN firstzero := intpos; END IF;
             intpos := intpos + 1;
           END IF;
         END LOOP;
         IF pg_catalog.length(intdigits) > intpos THEN
           RETURN pg_catalog.repeat('#', pg_catalog.length(f) + 1);
         END IF;
         forced := CASE WHEN firstzero < 0 THEN 0 ELSE intpos - firstzero END;
         shown := GREATEST(pg_catalog.length(intdigits), forced);
         IF shown = 0 AND places = 0 THEN shown := 1; END IF;
         padded := pg_catalog.repeat('0', shown - pg_catalog.length(intdigits)) || intdigits;
         FOR k IN REVERSE pg_catalog.length(intfmt)..1 LOOP
           c := pg_catalog.substr(intfmt, k, 1);
           EXIT WHEN idx >= shown;
           IF c = ',' THEN
             region := ',' || region;
           ELSE
             region := pg_catalog.substr(padded, shown - idx, 1) || region;
             idx := idx + 1;
           END IF;
         END LOOP;
         IF fm THEN
           k := places;
           WHILE k >= 1 AND pg_catalog.substr(fracfmt, k, 1) = '9' AND pg_catalog.substr(frac, k, 1) = '0' LOOP
             k := k - 1;
           END LOOP;
           frac := pg_catalog.substr(frac, 1, k);
         END IF;
         body := region;
         IF point > 0 THEN body := body || '.' || frac; END IF;
         IF fm THEN
           body := CASE WHEN neg THEN '-' ELSE '' END || body;
         ELSE
           body := pg_catalog.repeat(' ', pg_catalog.length(intfmt) - pg_catalog.length(region))
                   || CASE WHEN neg THEN '-' ELSE ' ' END || body;
         END IF;
         RETURN NULLIF(body, '');
       END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.FMT_DATE(ts timestamp, format text) RETURNS text
       LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
       DECLARE
         months constant text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY',
                                         'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
         days constant text[] := ARRAY['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY', 'SUNDAY'];
         y integer := pg_catalog.date_part('year', ts);
         mo integer := pg_catalog.date_part('month', ts);
         d integer := pg_catalog.date_part('day', ts);
         hh integer := pg_catalog.date_part('hour', ts);
         mi integer := pg_catalog.date_part('minute', ts);
         ss integer := pg_catalog.floor(pg_catalog.date_part('second', ts));
         dow integer := pg_catalog.date_part('isodow', ts);
         n integer := pg_catalog.length(format);
         i integer := 1;
         j integer;
         res text := '';
         fm boolean := false;
         u text;
         c0 integer;
         c1 integer;
         style integer;
         nm text;
         v integer;
         w integer;
       BEGIN
         WHILE i <= n LOOP
           u := pg_catalog.upper(pg_catalog.substr(format, i, 5));
           c0 := pg_catalog.ascii(pg_catalog.substr(format, i, 1));
           c1 := COALESCE(pg_catalog.ascii(pg_catalog.substr(format, i + 1, 1)), 0);
           -- a nm's case follows the code: MON -> JAN, Mon -> Jan, mon -> jan
           style := CASE WHEN c0 NOT BETWEEN 65 AND 90 THEN 2 WHEN c1 BETWEEN 65 AND 90 THEN 0 ELSE 1 END;
           nm := NULL;
           v := NULL;
           IF c0 = 34 THEN
             j := i + 1;
             WHILE j <= n AND pg_catalog.substr(format, j, 1) <> '"' LOOP
               res := res || pg_catalog.substr(format, j, 1);
               j := j + 1;
             END LOOP;
             i := j + 1;
           ELSIF pg_catalog.substr(u, 1, 2) = 'FM' THEN
             fm := NOT fm;
             i := i + 2;
           ELSIF pg_catalog.substr(u, 1, 4) = 'YYYY' THEN
             v := y; w := 4; i := i + 4;
           ELSIF pg_catalog.substr(u, 1, 2) = 'YY' THEN
             res := res || pg_catalog.lpad((y % 100)::text, 2, '0');
             i := i + 2;
           ELSIF u = 'MONTH' THEN
             nm := months[mo];
             i := i + 5;
           ELSIF pg_catalog.substr(u, 1, 3) = 'MON' THEN
             nm := pg_catalog.substr(months[mo], 1, 3);
             i := i + 3;
           ELSIF pg_catalog.substr(u, 1, 2) = 'MM' THEN
             v := mo; w := 2; i := i + 2;
           ELSIF pg_catalog.substr(u, 1, 2) = 'MI' THEN
             v := mi; w := 2; i := i + 2;
           ELSIF pg_catalog.substr(u, 1, 2) = 'DD' THEN
             v := d; w := 2; i := i + 2;
           ELSIF pg_catalog.substr(u, 1, 2) = 'DY' THEN
             nm := pg_catalog.substr(days[dow], 1, 3);
             i := i + 2;
           ELSIF pg_catalog.substr(u, 1, 4) = 'HH24' THEN
             v := hh; w := 2; i := i + 4;
           ELSIF pg_catalog.substr(u, 1, 2) = 'SS' THEN
             v := ss; w := 2; i := i + 2;
           ELSE
             res := res || pg_catalog.substr(format, i, 1);
             i := i + 1;
           END IF;
           IF v IS NOT NULL THEN
             res := res || CASE WHEN fm OR pg_catalog.length(v::text) >= w THEN v::text
                                ELSE pg_catalog.lpad(v::text, w, '0') END;
           ELSIF nm IS NOT NULL THEN
             IF style = 1 THEN
               nm := pg_catalog.substr(nm, 1, 1) || pg_catalog.lower(pg_catalog.substr(nm, 2));
             ELSIF style = 2 THEN
               nm := pg_catalog.lower(nm);
             END IF;
             IF u = 'MONTH' AND NOT fm THEN nm := pg_catalog.rpad(nm, 9, ' '); END IF;
             res := res || nm;
           END IF;
         END LOOP;
         RETURN NULLIF(res, '');
       END $f$)",
    // 'yyyy-MM-dd' text, optionally followed by ' HH:MM:SS' (as dates are kept on SQLite).
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TEXT_TO_TIMESTAMP(s text) RETURNS timestamp
       LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
       DECLARE
         m text[];
       BEGIN
         m := pg_catalog.regexp_match(s, '^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ T]([0-9]{2}):([0-9]{2}):([0-9]{2}).*| *)$');
         IF m IS NULL THEN RAISE EXCEPTION 'TO_CHAR: not a date'; END IF;
         BEGIN
           RETURN pg_catalog.make_timestamp(m[1]::integer, m[2]::integer, m[3]::integer,
                                            COALESCE(m[4], '0')::integer, COALESCE(m[5], '0')::integer,
                                            COALESCE(m[6], '0')::double precision);
         EXCEPTION WHEN others THEN
           RAISE EXCEPTION 'TO_CHAR: not a date';
         END;
       END $f$)",

    // TO_CHAR with one argument: numbers without trailing zeros, dates as yyyy-MM-dd.
    // A fraction keeps 15 significant digits, as a double does on SQLite.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(numeric) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT pg_catalog.trim_scale(CASE WHEN pg_catalog.scale($1) = 0 OR $1 = 0
                                           OR pg_catalog.abs($1)::double precision * 10::double precision ^ pg_catalog.scale($1) < 1e15
                                         THEN $1
                                         ELSE pg_catalog.round($1, 14 - pg_catalog.floor(pg_catalog.log(pg_catalog.abs($1)))::integer)
                                    END)::text $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.trim_scale($1::numeric)::text $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1::text $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(integer) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT $1::text $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(date) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
       AS $f$ SELECT pg_catalog.to_char($1::timestamp, 'YYYY-MM-DD') $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
       AS $f$ SELECT NULLIF($1, '') $f$)",

    // TO_CHAR with a format: 9 0 . , and FM for numbers; DD MM YYYY YY MON Mon MONTH DY
    // HH24 MI SS for dates.
    // PostgreSQL's own to_char lays out the plain formats the same way, and faster; it
    // differs on overflow ('#'), and with FM on a number below 1.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(numeric, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
                   WHEN $2 ~ '^([Ff][Mm])?[09]+(,[09]+)*(\.[09]*)?$'
                        AND (pg_catalog.abs($1) >= 1 OR pg_catalog.upper(pg_catalog.substr($2, 1, 2)) <> 'FM')
                        AND pg_catalog.strpos(pg_catalog.to_char($1, $2), '#') = 0
                   THEN pg_catalog.to_char($1, $2)
                   WHEN TAMVEX_SQL.IS_NUMBER_FORMAT($2) THEN TAMVEX_SQL.FMT_NUMBER($1, $2)
                   ELSE TAMVEX_SQL.RAISE_TEXT('TO_CHAR: bad number format: ' || $2) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(double precision, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TO_CHAR($1::numeric, $2) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(bigint, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TO_CHAR($1::numeric, $2) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(integer, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
       AS $f$ SELECT TAMVEX_SQL.TO_CHAR($1::numeric, $2) $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(date, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
                   WHEN TAMVEX_SQL.IS_NUMBER_FORMAT($2) THEN TAMVEX_SQL.RAISE_TEXT('TO_CHAR: invalid number: ' || $1)
                   WHEN $2 IN ('DD-MM-YYYY', 'DD/MM/YYYY', 'YYYY-MM-DD', 'YYYYMMDD', 'DDMMYYYY', 'DD-MON-YYYY',
                               'DD-MON-YY', 'DD.MM.YYYY', 'MM/DD/YYYY', 'DD-MM-YY', 'DD/MM/YY', 'YYYY', 'MM', 'DD',
                               'MON-YYYY', 'MON-YY', 'YYYYMM', 'MMYYYY', 'DDMMYY', 'YYMMDD', 'DD/MON/YYYY',
                               'DD MON YYYY', 'DD Mon YYYY', 'DD-Mon-YYYY', 'DD-Mon-YY', 'Mon DD, YYYY', 'Mon-YYYY',
                               'Mon YYYY', 'MONTH YYYY', 'Month YYYY', 'DY', 'Dy', 'HH24:MI:SS', 'HH24:MI',
                               'DD-MM-YYYY HH24:MI:SS', 'DD/MM/YYYY HH24:MI:SS', 'YYYY-MM-DD HH24:MI:SS')
                   THEN pg_catalog.to_char($1::timestamp, $2)
                   ELSE TAMVEX_SQL.FMT_DATE($1::timestamp, $2) END $f$)",
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_CHAR(text, text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
                   WHEN TAMVEX_SQL.IS_NUMBER_FORMAT($2) THEN TAMVEX_SQL.FMT_NUMBER(TAMVEX_SQL.TO_NUMBER($1), $2)
                   ELSE TAMVEX_SQL.FMT_DATE(TAMVEX_SQL.TEXT_TO_TIMESTAMP($1), $2) END $f$)",

    // TO_DATE(text, format): DD, MM, YYYY, YY, MON / MONTH; a separator in the format
    // matches any one separator in the text; the whole text must match.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_DATE_PARSE(txt text, format text) RETURNS date
       LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$
       DECLARE
         months constant text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY',
                                         'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
         s text := pg_catalog.btrim(txt, E' \t\r\n\f\v');
         f text := pg_catalog.upper(pg_catalog.btrim(format, E' \t\r\n\f\v'));
         n integer := pg_catalog.length(s);
         fl integer := pg_catalog.length(f);
         p integer := 1;
         i integer := 1;
         y integer := -1;
         m integer := -1;
         d integer := -1;
         width integer;
         v integer;
         cnt integer;
         c integer;
         start integer;
         word text;
         what integer;
       BEGIN
         IF s = '' THEN RETURN NULL; END IF;
         WHILE i <= fl LOOP
           what := 0;  -- 1 year, 2 two-digit year, 3 month, 4 day
           IF pg_catalog.substr(f, i, 4) = 'YYYY' THEN what := 1; width := 4; i := i + 4;
           ELSIF pg_catalog.substr(f, i, 2) = 'YY' THEN what := 2; width := 2; i := i + 2;
           ELSIF pg_catalog.substr(f, i, 3) = 'MON' THEN
             start := p;
             LOOP
               c := COALESCE(pg_catalog.ascii(pg_catalog.substr(s, p, 1)), 0);
               EXIT WHEN NOT (c BETWEEN 65 AND 90 OR c BETWEEN 97 AND 122);
               p := p + 1;
             END LOOP;
             word := pg_catalog.upper(pg_catalog.substr(s, start, p - start));
             m := -1;
             FOR k IN 1..12 LOOP
               IF word = months[k] OR (pg_catalog.length(word) = 3 AND pg_catalog.substr(months[k], 1, 3) = word) THEN
                 m := k;
               END IF;
             END LOOP;
             IF m < 0 THEN RAISE EXCEPTION 'TO_DATE: not a valid month'; END IF;
             i := i + CASE WHEN pg_catalog.substr(f, i, 5) = 'MONTH' THEN 5 ELSE 3 END;
           ELSIF pg_catalog.substr(f, i, 2) = 'MM' THEN what := 3; width := 2; i := i + 2;
           ELSIF pg_catalog.substr(f, i, 2) = 'DD' THEN what := 4; width := 2; i := i + 2;
           ELSE
             c := pg_catalog.ascii(pg_catalog.substr(f, i, 1));
             IF c BETWEEN 48 AND 57 OR c BETWEEN 65 AND 90 OR c BETWEEN 97 AND 122 THEN
               RAISE EXCEPTION 'TO_DATE: unsupported format';
             END IF;
             c := COALESCE(pg_catalog.ascii(pg_catalog.substr(s, p, 1)), 0);
             IF p > n OR c BETWEEN 48 AND 57 OR c BETWEEN 65 AND 90 OR c BETWEEN 97 AND 122 THEN
               RAISE EXCEPTION 'TO_DATE: the text does not match the format';
             END IF;
             p := p + 1;
             i := i + 1;
           END IF;
           IF what > 0 THEN
             v := 0;
             cnt := 0;
             LOOP
               c := COALESCE(pg_catalog.ascii(pg_catalog.substr(s, p, 1)), 0);
               EXIT WHEN cnt >= width OR c NOT BETWEEN 48 AND 57;
               v := v * 10 + c - 48;
               p := p + 1;
               cnt := cnt + 1;
             END LOOP;
             IF cnt = 0 THEN RAISE EXCEPTION 'TO_DATE: the text does not match the format'; END IF;
             IF what = 1 THEN y := v;
             ELSIF what = 2 THEN y := CASE WHEN v < 70 THEN 2000 + v ELSE 1900 + v END;
             ELSIF what = 3 THEN m := v;
             ELSE d := v;
             END IF;
           END IF;
         END LOOP;
         IF p <> n + 1 THEN RAISE EXCEPTION 'TO_DATE: the text does not match the format'; END IF;
         IF y < 0 OR m < 0 OR d < 0 THEN RAISE EXCEPTION 'TO_DATE: the format lacks a day, month or year'; END IF;
         IF y < 1 OR m < 1 OR m > 12 OR d < 1
            OR d > pg_catalog.date_part('day', pg_catalog.make_date(y, m, 1) + interval '1 month' - interval '1 day') THEN
           RAISE EXCEPTION 'TO_DATE: not a valid date';
         END IF;
         RETURN pg_catalog.make_date(y, m, d);
       END $f$)",
    // The day-first and ISO shapes straight away; everything else through the parser.
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.TO_DATE(txt text, format text) RETURNS date
       LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
       SELECT CASE WHEN format IN ('DD-MM-YYYY', 'DD/MM/YYYY', 'DD.MM.YYYY')
                        AND txt ~ '^[0-9]{2}[^0-9A-Za-z][0-9]{2}[^0-9A-Za-z][0-9]{4}$'
                   THEN pg_catalog.make_date(pg_catalog.substr(txt, 7, 4)::integer, pg_catalog.substr(txt, 4, 2)::integer,
                                             pg_catalog.substr(txt, 1, 2)::integer)
                   WHEN format = 'YYYY-MM-DD' AND txt ~ '^[0-9]{4}[^0-9A-Za-z][0-9]{2}[^0-9A-Za-z][0-9]{2}$'
                   THEN pg_catalog.make_date(pg_catalog.substr(txt, 1, 4)::integer, pg_catalog.substr(txt, 6, 2)::integer,
                                             pg_catalog.substr(txt, 9, 2)::integer)
                   ELSE TAMVEX_SQL.TO_DATE_PARSE(txt, format) END $f$)",
};

// A settlement's copy of its pay-in rows, made as the functions' owner for a login that may
// not create tables: a table OWNER.<settno> holding the settlement's BENPAYIN rows. Only the
// owner and the working role may call it.
const char* const kPayinCopy[] = {
    R"(CREATE OR REPLACE FUNCTION TAMVEX_SQL.PAYIN_COPY_TABLE(owner text, settno text) RETURNS void
       LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
       DECLARE
         o text := pg_catalog.lower(owner);
         t text := pg_catalog.lower(settno);
       BEGIN
         IF settno IS NULL OR settno !~ '^[A-Za-z][A-Za-z0-9_]{0,29}$' THEN
           RAISE EXCEPTION 'PAYIN_COPY_TABLE: % cannot name a table', pg_catalog.quote_nullable(settno);
         END IF;
         IF o IS NULL OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                                     WHERE n.nspname = o AND c.relname = 'benpayin' AND c.relkind IN ('r', 'p')) THEN
           RAISE EXCEPTION 'PAYIN_COPY_TABLE: % holds no BENPAYIN table', pg_catalog.quote_nullable(owner);
         END IF;
         IF EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                    WHERE n.nspname = o AND c.relname = t) THEN
           RAISE EXCEPTION 'PAYIN_COPY_TABLE: %.% exists already', owner, settno;
         END IF;
         EXECUTE pg_catalog.format('CREATE TABLE %I.%I AS SELECT * FROM %I.benpayin WHERE settno = $1', o, t, o) USING settno;
         IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'tamvex_user') THEN
           EXECUTE pg_catalog.format('GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON %I.%I TO tamvex_user', o, t);
         END IF;
       END $f$)",
    "REVOKE ALL ON FUNCTION TAMVEX_SQL.PAYIN_COPY_TABLE(text, text) FROM PUBLIC",
    R"(DO $d$ BEGIN
         IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'tamvex_user') THEN
           GRANT EXECUTE ON FUNCTION TAMVEX_SQL.PAYIN_COPY_TABLE(text, text) TO tamvex_user;
         END IF;
       END $d$)",
};

// LPAD / RPAD: NULL in, NULL out; a length below 1, empty text or empty padding is NULL;
// longer text is cut to the length. Numbers pad as TO_CHAR writes them.
QStringList padFunctions()
{
    QStringList out;
    for (const char* fn : {"LPAD", "RPAD"}) {
        const QString f = QString::fromLatin1(fn);
        out << QStringLiteral(
                   "CREATE OR REPLACE FUNCTION TAMVEX_SQL.%1(text, bigint, text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$"
                   " SELECT CASE WHEN $2 < 1 OR $1 = '' OR $3 = '' THEN NULL"
                   " WHEN $2 > 100000000 THEN TAMVEX_SQL.RAISE_TEXT('%1: length too large: ' || $2)"
                   " ELSE pg_catalog.%2($1, $2::integer, $3) END $f$")
                   .arg(f, f.toLower());
        for (const char* lenType : {"integer", "bigint"}) {
            const QString lt = QString::fromLatin1(lenType);
            if (lt != QLatin1String("bigint"))
                out << QStringLiteral(
                           "CREATE OR REPLACE FUNCTION TAMVEX_SQL.%1(text, %2, text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE"
                           " AS $f$ SELECT TAMVEX_SQL.%1($1, $2::bigint, $3) $f$")
                           .arg(f, lt);
            out << QStringLiteral(
                       "CREATE OR REPLACE FUNCTION TAMVEX_SQL.%1(text, %2) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE"
                       " AS $f$ SELECT TAMVEX_SQL.%1($1, $2::bigint, ' ') $f$")
                       .arg(f, lt);
            out << QStringLiteral(
                       "CREATE OR REPLACE FUNCTION TAMVEX_SQL.%1(numeric, %2, text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE"
                       " AS $f$ SELECT TAMVEX_SQL.%1(TAMVEX_SQL.TO_CHAR($1), $2::bigint, $3) $f$")
                       .arg(f, lt);
            out << QStringLiteral(
                       "CREATE OR REPLACE FUNCTION TAMVEX_SQL.%1(numeric, %2) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE"
                       " AS $f$ SELECT TAMVEX_SQL.%1(TAMVEX_SQL.TO_CHAR($1), $2::bigint, ' ') $f$")
                       .arg(f, lt);
        }
    }
    return out;
}

// NVL2(x, a, b): one overload per type of x (a bare NULL is text); a and b share a type.
QStringList nvl2Functions()
{
    QStringList out;
    for (const char* t : {"text", "numeric", "bigint", "integer", "double precision", "date", "timestamp",
                          "timestamp with time zone", "boolean"})
        out << QStringLiteral(
                   "CREATE OR REPLACE FUNCTION TAMVEX_SQL.NVL2(%1, anycompatible, anycompatible) RETURNS anycompatible"
                   " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT CASE WHEN $1 IS NOT NULL THEN $2 ELSE $3 END $f$")
                   .arg(QLatin1String(t));
    return out;
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL. One overload per type of x and the
// searched values (they share it); the results share one common type.
QStringList decodeFunctions()
{
    QStringList out;
    const char* const keyTypes[] = {"text", "numeric", "bigint", "integer", "double precision", "date", "timestamp"};
    constexpr int kMaxPairs = 15;
    for (const char* kt : keyTypes) {
        const QString k = QString::fromLatin1(kt);
        for (int pairs = 1; pairs <= kMaxPairs; ++pairs) {
            for (const bool withDefault : {false, true}) {
                QStringList args{k};
                QString body = QStringLiteral("SELECT CASE");
                for (int p = 0; p < pairs; ++p) {
                    args << k << QStringLiteral("anycompatible");
                    body += QStringLiteral(" WHEN $1 IS NOT DISTINCT FROM $%1 THEN $%2").arg(2 + 2 * p).arg(3 + 2 * p);
                }
                if (withDefault) {
                    args << QStringLiteral("anycompatible");
                    body += QStringLiteral(" ELSE $%1").arg(2 + 2 * pairs);
                }
                body += QStringLiteral(" END");
                out << QStringLiteral(
                           "CREATE OR REPLACE FUNCTION TAMVEX_SQL.DECODE(%1) RETURNS anycompatible LANGUAGE sql IMMUTABLE"
                           " PARALLEL SAFE AS $f$ %2 $f$")
                           .arg(args.join(QStringLiteral(", ")), body);
            }
        }
    }
    return out;
}

// CONCAT: NULL parts are skipped, all NULL (or all empty) is NULL; numbers as TO_CHAR
// writes them. Overloads for text and numeric parts up to four, text up to ten.
QStringList concatFunctions()
{
    QStringList out;
    for (int n = 2; n <= 10; ++n) {
        const int combos = n <= 4 ? (1 << n) : 1;
        for (int mask = 0; mask < combos; ++mask) {
            QStringList args, parts;
            for (int i = 0; i < n; ++i) {
                const bool num = mask & (1 << i);
                args << (num ? QStringLiteral("numeric") : QStringLiteral("text"));
                parts << (num ? QStringLiteral("TAMVEX_SQL.TO_CHAR($%1)").arg(i + 1) : QStringLiteral("$%1").arg(i + 1));
            }
            out << QStringLiteral(
                       "CREATE OR REPLACE FUNCTION TAMVEX_SQL.CONCAT(%1) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE"
                       " AS $f$ SELECT NULLIF(pg_catalog.concat(%2), '') $f$")
                       .arg(args.join(QStringLiteral(", ")), parts.join(QStringLiteral(", ")));
        }
    }
    return out;
}

// Every statement that makes the functions, in order.
QStringList statements()
{
    QStringList out;
    for (const char* sql : kFixed) out << QString::fromUtf8(sql);
    for (const char* sql : kPayinCopy) out << QString::fromUtf8(sql);
    out << nvl2Functions() << padFunctions() << decodeFunctions() << concatFunctions();
    return out;
}

// Raised with each release that changes the functions: a database that a newer program
// has set up is never taken back to older functions.
constexpr int kVersion = 2;

// Names the set of functions: "tamvex-sql <version> <hash of the statements>".
QString mark(const QStringList& sql)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& s : sql) h.addData(s.toUtf8());
    return QStringLiteral("tamvex-sql %1 %2").arg(kVersion).arg(QString::fromLatin1(h.result().toHex().left(16)));
}

bool upToDate(Db& db, const QString& want)
{
    const QVariant have = db.scalar(
        "SELECT pg_catalog.obj_description(n.oid, 'pg_namespace') FROM pg_catalog.pg_namespace n"
        " WHERE n.nspname = 'tamvex_sql'"
        " AND EXISTS (SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'orafce')");
    const QStringList parts = have.toString().split(QLatin1Char(' '));
    if (parts.size() != 3 || parts[0] != QLatin1String("tamvex-sql")) return false;
    const int version = parts[1].toInt();
    return version > kVersion || (version == kVersion && have.toString() == want);
}

}  // namespace

bool postgresFunctionsUpToDate(Db& db) { return db.engine() == Engine::Postgres && upToDate(db, mark(statements())); }

void installPostgresFunctions(Db& db)
{
    if (db.engine() != Engine::Postgres) return;
    const QStringList sql = statements();
    const QString want = mark(sql);
    if (upToDate(db, want)) return;
    Transaction tx(db);
    db.exec("SELECT pg_catalog.pg_advisory_xact_lock(7414236)");
    if (upToDate(db, want)) {  // another connection did it while this one waited
        tx.commit();
        return;
    }
    db.exec("CREATE EXTENSION IF NOT EXISTS orafce");
    db.exec("CREATE SCHEMA IF NOT EXISTS TAMVEX_SQL");
    db.exec("GRANT USAGE ON SCHEMA TAMVEX_SQL TO PUBLIC");
    for (const QString& s : sql) db.exec(s);
    db.exec(QStringLiteral("COMMENT ON SCHEMA TAMVEX_SQL IS '%1'").arg(want));
    tx.commit();
}

}  // namespace tamvex
