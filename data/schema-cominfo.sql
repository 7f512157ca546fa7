-- cominfo.jdb: collected companies, favourite folders, settings and mail tables.
-- Booleans are INTEGER 0/1, dates ISO text.
CREATE TABLE cominfo (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    lxr TEXT,
    tel TEXT,
    fax TEXT,
    address TEXT,
    postcode TEXT,
    email TEXT,
    url TEXT,
    jj TEXT,
    notefrom TEXT,
    engineid INTEGER DEFAULT 0,
    mobile TEXT,
    zw TEXT,
    jyfw TEXT,
    loaddate TEXT,
    favid INTEGER DEFAULT 0,
    cs1 TEXT,
    cs2 TEXT,
    cs3 TEXT,
    cs4 TEXT,
    cs5 TEXT,
    cs6 TEXT,
    cs7 TEXT,
    cs8 TEXT,
    LastExport TEXT
);

CREATE TABLE fav (
    id INTEGER PRIMARY KEY,
    name TEXT,
    parentid INTEGER DEFAULT 0,
    imageindex INTEGER DEFAULT 2
);

CREATE TABLE XTCS (
    CSMC TEXT COLLATE NOCASE UNIQUE,
    ZFCS TEXT
);

CREATE TABLE MsgMod (
    modCode INTEGER PRIMARY KEY AUTOINCREMENT,
    tag INTEGER,
    modName TEXT,
    modText TEXT,
    modEdtName TEXT,
    remarks TEXT
);

CREATE TABLE LinkLog (
    code INTEGER PRIMARY KEY AUTOINCREMENT,
    LDate TEXT,
    LType TEXT,
    LCusName TEXT,
    LSJ TEXT,
    LDH TEXT,
    LQQ TEXT,
    LEMail TEXT,
    LWW TEXT,
    LMSN TEXT,
    LConect TEXT
);

CREATE TABLE mailmb (
    title TEXT,
    body TEXT
);

CREATE INDEX cominfo_engine ON cominfo (engineid);
CREATE INDEX cominfo_fav ON cominfo (favid);
-- A company is stored once per engine and source page: a resumed run adds no repeats.
CREATE UNIQUE INDEX cominfo_source ON cominfo (engineid, notefrom, name);
