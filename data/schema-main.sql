-- main.jdb: engines, categories, field captions and region tables.
-- Booleans are INTEGER 0/1, dates ISO text.
CREATE TABLE engine (
    id INTEGER PRIMARY KEY,
    name TEXT,
    tableurl TEXT,
    tabletemplate TEXT,
    indexurl TEXT,
    note TEXT,
    plid INTEGER DEFAULT 0,
    plurl TEXT,
    plvalue TEXT,
    hy INTEGER DEFAULT 0,
    dq INTEGER DEFAULT 0,
    bz INTEGER DEFAULT 0,
    sort INTEGER DEFAULT 0,
    zdy INTEGER DEFAULT 0,
    comname TEXT,
    comlxr TEXT,
    comzw TEXT,
    comjyfw TEXT,
    comtel TEXT,
    comfax TEXT,
    comaddress TEXT,
    compostcode TEXT,
    comemail TEXT,
    comurl TEXT,
    commobile TEXT,
    jj TEXT,
    cookie TEXT,
    pagecs TEXT,
    pagecount INTEGER DEFAULT 0,
    wcpage INTEGER DEFAULT 0,
    zt INTEGER DEFAULT 0,
    resultcount INTEGER DEFAULT 0,
    wxresult INTEGER DEFAULT 0,
    PageIndex INTEGER DEFAULT 0,
    bm INTEGER DEFAULT 0,
    refererbz INTEGER DEFAULT 0,
    updateDate TEXT,
    engineid TEXT,
    PageNorefererbz INTEGER DEFAULT 0,
    cs1 TEXT,
    cs2 TEXT,
    cs3 TEXT,
    cs4 TEXT,
    cs5 TEXT,
    cs6 TEXT,
    cs7 TEXT,
    cs8 TEXT
);

CREATE TABLE fieldcaption (
    id INTEGER PRIMARY KEY,
    tablename TEXT,
    fieldname TEXT,
    fieldcaption TEXT,
    comname TEXT,
    keyword TEXT
);

CREATE TABLE dqb (
    id INTEGER PRIMARY KEY,
    name TEXT,
    parentid INTEGER DEFAULT 0,
    sortid INTEGER
);

CREATE TABLE hyb (
    id INTEGER PRIMARY KEY,
    name TEXT,
    parentid INTEGER DEFAULT 0,
    sortid INTEGER
);

CREATE TABLE dqlist (
    name TEXT,
    sortid INTEGER
);

CREATE TABLE dqdyb (
    engineid INTEGER,
    dqname TEXT,
    dycode TEXT
);

-- Which program searches which engine when several collect into one database:
-- the worker (host:process) and its last heartbeat (seconds, the database's clock).
CREATE TABLE engineclaim (
    engineid INTEGER NOT NULL PRIMARY KEY,
    worker TEXT,
    heartbeat INTEGER DEFAULT 0
);

CREATE INDEX engine_category ON engine (hy, dq, bz);
CREATE INDEX dqdyb_engine ON dqdyb (engineid);
