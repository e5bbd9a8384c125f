#pragma once

#include <string>

#include "Traffic.h"

// Each case starts the server program on a fresh folder, loads it as many clients would and returns its figures.

/// Another player's heartbeats while the server is quiet, while 3 clients make quick accounts and while 3 clients try
/// wrong passwords on accounts that this run of the server has not yet checked.
Json benchmarkHashing(const std::string& program);

/// Another player's heartbeats while crowds of 8 and then 32 clients, each from an address of its own, make quick
/// accounts, and while they try wrong passwords on accounts that this run of the server has not yet checked.
Json benchmarkHashingCrowd(const std::string& program);

/// Another player's quick accounts and logins, from an address of his own, while one attacker from one address keeps
/// 64 connections sending game requests with an account's md5 and wrong passwords, and while it tries wrong passwords
/// at login, a few on each of 300 accounts; all on accounts that this run of the server has not yet checked.
Json benchmarkHashShare(const std::string& program);

/// Another player's first logins, to accounts that this run of the server has not yet checked, while 16 networks and
/// then 1, one address in each, try wrong passwords at login on 12 connections each, 5 on each account.
Json benchmarkHashNetworks(const std::string& program);

/// Another player's first logins, to accounts that this run of the server has not yet checked, while 16 networks, one
/// address in each, try wrong passwords at login on 12 connections each, 5 on each of 600 accounts: how long each
/// waits for its hash.
Json benchmarkHashNewcomers(const std::string& program);

/// Another player's heartbeats while one attacker from one address sends game requests with that player's md5 and
/// wrong passwords, once the right one has passed: how many wrong passwords it is told, and how many it must wait for.
Json benchmarkRememberedGuesses(const std::string& program);

/// A stranger on another network tries wrong passwords of the player's account at login, 74 evenly over 30 s, while
/// the player, whose game has played from his own address, logs in 60 times: how many of his logins are taken, and how
/// many of the stranger's tries are checked.
Json benchmarkOwnerLogins(const std::string& program);

/// The opponent search in the clan world with 1,000 and with 10,000 more players, and a heartbeat sent during one.
Json benchmarkSearch(const std::string& program);

/// The opponent search in the clan world with 20,000 more players that may be attacked and 10,000 online, while 0,
/// 2,000 and then 10,000 of those are attacked by these: how the search grows with the battles under way.
Json benchmarkSearchBesideBattles(const std::string& program);

/// Each request that reads across the world (the rankings, the clan search, recommended clans, founding a clan under a
/// name whose numbered forms are taken, the opponent search, recommended friends), one at a time, in the clan world
/// grown by one /24 to 100, 2,000 and 10,000 clans and as many players, and to 10,000 clans among 100,000 players; then
/// another network's heartbeats while 4 accounts of 4 other /24s each ask the costliest of them, one request at a time.
Json benchmarkGrownWorld(const std::string& program);

/// Two starts of the program on the clan world grown to 10,000 clans among 100,000 players, as the grown world's case
/// grows it: how long each takes to listen, the program's memory then, and its first two opponent searches.
Json benchmarkRestart(const std::string& program);
/// The same world as played in for long, with the towns of grown players and 500,000 replays beside them (12 GB),
/// made once in $VANTREL_BENCH_WORLDS or the temporary folder and kept: a start on it with the file read from the
/// disk, and one more after it.
Json benchmarkRestartLivedIn(const std::string& program);

/// Six bursts of 500 connections at once, then 40 clients sending 100 requests each on fresh connections.
Json benchmarkListener(const std::string& program);

/// Another player's logins and heartbeats while 40 connections from one address stay silent.
Json benchmarkIdle(const std::string& program);

/// Another player's logins and heartbeats while 300 connections from one address send their header a byte a second,
/// and how many of them the server has closed after 16 s.
Json benchmarkDrip(const std::string& program);

/// 4 connections each sending a header line of 300 MB to a server under an address space of 2 GB: how much its memory
/// grows, whether it answers another player's heartbeats throughout and whether it is still running at the end.
Json benchmarkLongLines(const std::string& program);

/// Another player's heartbeats while 4,000 chat connections from 200 addresses stay silent, to a server under a limit
/// of 3,000 open files: how many are answered within 2 s, and how fast.
Json benchmarkChatCrowd(const std::string& program);

/// Another player's heartbeats and chat logins, to a server under a limit of 3,000 open files, while 200 networks hold
/// 64 silent HTTP connections each and 20 silent chat connections each, all opened again as soon as they are closed.
Json benchmarkDescriptorCrowd(const std::string& program);

/// Another player's status requests, to a server under a limit of 2,000 open files, while 32 addresses of one /24 fill
/// the HTTP port's half with connections that each pipeline 100 requests for the config and read nothing, all opened
/// again once the server has closed them: how many are answered within a second, and how fast.
Json benchmarkPipelinedCrowd(const std::string& program);

/// Another player's chat logins, to a server under a limit of 1,000 open files, while 500 accounts of one /24 have
/// logged in to the chat and stay silent: how many are taken, and how fast.
Json benchmarkSilentChatters(const std::string& program);

/// 2,000 newcomers to the chat, one after another, beside 10 and beside 9,000 open chat connections: how long each
/// waits for the answer to a message, which the chat gives at once after taking the connection.
Json benchmarkChatAccepts(const std::string& program);

/// 6,000 chat connections from 300 addresses, each announcing the longest frame and sending 10 bytes of it: how much
/// the server's memory grows, and what it keeps once they have gone.
Json benchmarkChatFrames(const std::string& program);

/// 25 quick accounts from one address, as many as it is given, and then one from another address.
Json benchmarkAccounts(const std::string& program);

/// A quick account from each of 254 addresses of one IPv4 /24, and then of one IPv6 /48, under the program's own
/// limits: how many each network makes, and then whether another network still makes one.
Json benchmarkNetworkAccounts(const std::string& program);

/// Another player's logins and heartbeats while 1,280 connections from 20 addresses each send a body of 1 MB less a
/// byte and then nothing, and the server's memory during and 10 s after they have closed.
Json benchmarkHeldBodies(const std::string& program);

/// The same while 6,400 connections from 100 addresses each send 4 requests for the configuration and read nothing.
Json benchmarkUnreadAnswers(const std::string& program);

/// The same while 16,000 connections from 250 networks each send a header of 90 lines of 150 bytes that never ends.
Json benchmarkHeaderFlood(const std::string& program);

/// Another player's heartbeats, and whispers between two more players, while the server is quiet and while 40 chatters
/// from 20 addresses whisper to each other as fast as the server takes it.
Json benchmarkChatLoad(const std::string& program);

/// 8 strangers, each from an address of his own, whisper to a player as fast as they can for 1.5 s while his game reads
/// nothing; then a friend whispers to him and he reads again: whether his chat is still open, how many of the
/// strangers' whispers reached him, and how long the friend's took.
Json benchmarkWhisperFlood(const std::string& program);

/// The player's chat logins, one after another, and a friend's whispers to another, while 50 addresses of one /24 keep
/// 20 chat connections each that never log in, each sending 80 messages at a time and reading their refusals.
Json benchmarkChatUnlogged(const std::string& program);

/// The same while 200 accounts of one /24 each post to the world 400 times at a time, refused by its wait but for the
/// first, and read what comes.
Json benchmarkWorldWaits(const std::string& program);

/// The same while 2,000 accounts of one /24 log in to the chat in a minute, one after another, and stay; and how many
/// frames reach them meanwhile, the notices of each other's logins among them.
Json benchmarkChatLogins(const std::string& program);

/// The same while 8,400 accounts of one /24 log in to the chat in 20 s.
Json benchmarkChatComings(const std::string& program);

/// The player's chat logins every 500 ms and a friend's whispers to another every 250 ms while 2,000 accounts of one
/// /24, logged in to the chat on connections with 2 KB receive buffers that read nothing, each post to the world once;
/// and the server's memory meanwhile and 10 s after they have closed.
Json benchmarkDeafPosters(const std::string& program);
/// The same with 8,000 accounts of two /24s.
Json benchmarkDeafPostersOfTwoNetworks(const std::string& program);
/// A member's posts to a clan of three, one every 250 ms for 15 s, each timed from its sending to its arrival at
/// another member, while none, 2,000 and then 9,000 accounts of three /24s, none of them in a clan, are present in the
/// chat and silent.
Json benchmarkClanPosts(const std::string& program);
/// Another player's heartbeats while 1 and then 20 addresses ask for the config again and again on 64 connections each,
/// and the slowest answer when 200 addresses ask for it once on each of 64 connections, all at once.
Json benchmarkConfigCrowd(const std::string& program);

/// Another player's heartbeats while 256 clients ask for the config again and again, each request from the next address
/// of one IPv4 /24, and then each from the next /64 of one IPv6 /48, to a server listening on both.
Json benchmarkNetworkCrowd(const std::string& program);

/// Another player's logins, heartbeats and whispers while strangers from hundreds of addresses hold silent, dripping,
/// oversized and unread connections on both ports, flood quick accounts and wrong passwords, pipeline, half-close and
/// reset; then the server stopped in the middle of it: how long it took, and whether the player logs in on a new start.
Json benchmarkStrangers(const std::string& program);

/// One player's game requests from 20,000 addresses of one IPv6 /64, 8 at a time: how much the server's memory grows
/// for the proofs that the chat keeps of them.
Json benchmarkProofs(const std::string& program);

/// In this process rather than the program's: newcomers to an empty HTTP port, and then to one whose 30,000 places
/// may not give way, all from one /64 and then each from a /64 of its own of one IPv6 /48: how long the count of open
/// files takes to admit one, or to refuse him.
Json benchmarkUnyieldingHolders(const std::string& program);

/// In this process rather than the program's: one world post's frames booked into the server's memory budget, full
/// and held alike by 2,000 chat connections that read nothing, each from a /64 of its own of one IPv6 site: how long
/// the post's 2,000 frames take, booked one by one and at once.
Json benchmarkPostBooking(const std::string& program);

/// A player's heartbeats side by side with a fresh player's, before and after 1,600 strangers of one IPv4 /24, each
/// with a quick account of his own, send him a friend request; how large and slow his inbox's answer is then; and the
/// same side by side for a player whose saved inbox holds 10,000 requests from before they were bounded, often and as
/// seldom as a game sends them.
Json benchmarkInvitations(const std::string& program);

/// 2,000 logged-in chat connections of one IPv6 site, each reading 4 KB every 20 s, while each of them posts to the
/// world once: how much the server's memory grows, what it keeps 10 s after they have gone, and whether a friend's
/// whisper still reaches a player of another network.
Json benchmarkSlowReaders(const std::string& program);

/// One attacker raids 40 idle players, each result carrying nearly a megabyte of one hero's drops, and 40 more with
/// 73 KB of them: how much the server's memory and its files grow, how long the first of each takes to replay, and
/// whether a real battle after them is replayed as it was fought; then how long the program takes to start again on
/// what it stored.
Json benchmarkRaidReplays(const std::string& program);

/// 4 accounts of one /24 each search and send a result as fast as the answers come, for 40 s, in a world of 1,000
/// players away from their games: first results of nothing dropped, then of a hero dropped. How they are answered, and
/// how much the server's memory and its files grow.
Json benchmarkRaiders(const std::string& program);

/// 10,000 players of one /24 each log in and search once, and send nothing more: how much the database grows; then,
/// with the program's clock moved on by 11 minutes and after 6,000 heartbeats of another player, how many of their
/// attacks the database still holds open and how large they are, how fast the heartbeats were answered, and how much
/// more memory the program holds than at its first start once it has started again on what it stored.
Json benchmarkSilentSearches(const std::string& program);

/// Another network's heartbeats while 4 accounts of 4 /24s each send one request at a time: a campaign result of hero
/// drops as large as a body could be before each method had a bound, a form of 170,000 empty fields, the largest
/// campaign result, raid result and other form that each method takes, and the form of the most fields; and the
/// longest results parsed in this process, as the game's worker parses them.
Json benchmarkLargeRequests(const std::string& program);
