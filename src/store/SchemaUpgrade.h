#pragma once

#include "store/Database.h"

// In-place upgrades of data folders written by older versions. Each step is
// guarded by its own test, so running them again changes nothing.
namespace corvane::store {

// The steps by stored version (setting SoftVer, default "3.4", 2.6 when it is
// not a number): engine.updateDate/engineid, MsgMod and LinkLog,
// engine.PageNorefererbz. SoftVer moves on only when a step succeeded.
void UpgradeSchema(Database& main, Database& cominfo);

// The steps by probing, run after UpgradeSchema: sortid of dqb and hyb,
// cs1-cs8 of engine and cominfo, the fieldcaption rows 14-21, and the unique
// index of cominfo on engine, source page and name (older repeats removed),
// the engine claims of workers. When every probe holds, the probes' generation
// is recorded (setting SchemaProbes).
void RunSchemaProbes(Database& main, Database& cominfo);

// True when the stored version is the newest and every probe of this program
// held before: a program can open such a database without taking the schema
// lock that upgrading needs.
bool SchemaIsCurrent(Database& cominfo);

} // namespace corvane::store
