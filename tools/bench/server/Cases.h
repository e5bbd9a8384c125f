#pragma once

#include <string>

#include "Traffic.h"

// Each case starts the server program on a fresh folder, loads it as many clients would and returns its figures.

/// Another player's heartbeats while the server is quiet, while 3 clients make quick accounts and while 3 clients try
/// wrong passwords on accounts that this run of the server has not yet checked.
Json benchmarkHashing(const std::string& program);

/// The opponent search in the clan world with 1,000 and with 10,000 more players, and a heartbeat sent during one.
Json benchmarkSearch(const std::string& program);

/// Six bursts of 500 connections at once, then 40 clients sending 100 requests each on fresh connections.
Json benchmarkListener(const std::string& program);
