// The message names of the two-player game, in the order both wrappers register them. The
// spelling "DPLay" of the first two is what peers hash; it must stay.
#pragma once

#include <cstddef>

inline constexpr const char* kNetMessageNames[] = {
    "DPLayServerWrapper.User.BeforeGameInfo",
    "DPLayServerWrapper.User.Shoot",
    "DPlayServerWrapper.User.ShootCompleted",
    "DPlayServerWrapper.User.BeginGame",
    "DPlayServerWrapper.User.PauseGame",
    "DPlayServerWrapper.User.SelectCell",
    "DPlayClientWrapper.System.SessionLost",
    "DPlayServerWrapper.System.DestroyPlayerOrGroup",
    "DPlayServerWrapper.System.CreatePlayerOrGroup",
    "DPlayServerWrapper.System.DeletePlayerFromGroup",
    "DPlayServerWrapper.User.AcceptedByServer",
};
inline constexpr size_t kNetMessageCount = sizeof(kNetMessageNames) / sizeof(kNetMessageNames[0]);

inline constexpr const char* kMsgBeforeGameInfo = kNetMessageNames[0];
inline constexpr const char* kMsgSessionLost = kNetMessageNames[6];
inline constexpr const char* kMsgDestroyPlayer = kNetMessageNames[7];
inline constexpr const char* kMsgCreatePlayer = kNetMessageNames[8];
inline constexpr const char* kMsgAcceptedByServer = kNetMessageNames[10];
