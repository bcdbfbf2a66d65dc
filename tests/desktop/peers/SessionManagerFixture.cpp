// An X session manager for make test-desktop, as the X Session Management Protocol has one:
// it prints "SESSION_MANAGER=..." for its clients, registers them, and on SIGUSR1 logs the
// session out: SaveYourself with shutdown to every client, and Die to each that is done.
// Prints a line for each step ("registered", "save-yourself", "done", "die", "closed").
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

// Set only by the SIGUSR1 handler. The loop clears it and sends the saves, at most 100 ms later,
// or sooner when poll returns early.
volatile std::sig_atomic_t g_logOutAsked = 0;
// Each registered client, in order of registration; a logout sends SaveYourself to every one.
std::vector<SmsConn> g_clients;
// Connections only after the ICE setup accepted them; their descriptors are polled after the
// listeners'.
std::vector<IceConn> g_connections;

void say(const char *line)
{
    // Flushed at once so a test reading a pipe sees every step as it happens.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Status registerClient(SmsConn client, SmPointer, char *previousId)
{
    // Any previous ID is dropped; every client gets a fresh one, and the return of 1 accepts it.
    std::free(previousId);
    char *id = SmsGenerateClientID(client);
    SmsRegisterClientReply(client, id);
    std::free(id);
    g_clients.push_back(client);
    say("registered");
    return 1;
}

void interactRequest(SmsConn client, SmPointer, int)
{
    // Interaction is granted at once; none is queued.
    SmsInteract(client);
}

void interactDone(SmsConn, SmPointer, Bool) { }

// A client's own request to save is ignored; saves start only on SIGUSR1.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }

void saveYourselfPhase2Request(SmsConn client, SmPointer)
{
    // Phase 2 is granted at once.
    SmsSaveYourselfPhase2(client);
}

void saveYourselfDone(SmsConn client, SmPointer, Bool)
{
    // Die goes out right after Done whatever the success flag says, so each client is told to end
    // as soon as it has saved.
    say("done");
    SmsDie(client);
    say("die");
}

void forget(SmsConn client)
{
    // The connection is read first, since the client is not touched after SmsCleanUp.
    IceConn connection = SmsGetIceConnection(client);
    for (auto it = g_clients.begin(); it != g_clients.end(); ++it) {
        if (*it == client) {
            g_clients.erase(it);
            break;
        }
    }
    for (auto it = g_connections.begin(); it != g_connections.end(); ++it) {
        if (*it == connection) {
            g_connections.erase(it);
            break;
        }
    }
    SmsCleanUp(client);
    // Closed at once, with no shutdown negotiation with the peer.
    IceSetShutdownNegotiation(connection, False);
    IceCloseConnection(connection);
}

void closeConnection(SmsConn client, SmPointer, int count, char **reasons)
{
    // The reasons are not shown, only freed.
    SmFreeReasons(count, reasons);
    say("closed");
    forget(client);
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    // Properties are discarded, not stored, so getProperties always has none to give.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn client, SmPointer)
{
    SmsReturnProperties(client, 0, nullptr);
}

// Accepts every new client and enables all ten callbacks; each mask bit matches a callback set
// below.
Status newClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Clients of the test's own user on this machine need no cookie.
Bool anyHost(char *)
{
    // Also given to SmsInitialize, so neither the listeners nor the SM protocol asks for
    // authentication.
    return True;
}

} // namespace

int main()
{
    char error[256];
    // The SM protocol is registered before listening, so accepted connections can set it up. Any
    // failure ends with status 1; the error text is not printed.
    if (!SmsInitialize("morvela-test", "1.0", newClient, nullptr, anyHost, sizeof error, error))
        return 1;
    int listenCount = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error))
        return 1;
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    // The network IDs of all listeners as one string; clients take this line as their
    // SESSION_MANAGER.
    char *address = IceComposeNetworkIdList(listenCount, listeners);
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);
    // The handler only sets the flag; the lambda captures nothing, so it converts to a plain
    // function pointer.
    std::signal(SIGUSR1, [](int) { g_logOutAsked = 1; });

    for (;;) {
        if (g_logOutAsked) {
            g_logOutAsked = 0;
            for (SmsConn client : g_clients) {
                // Save both local and global state, shutdown True, any interaction, fast False: a
                // logout.
                SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
                say("save-yourself");
            }
        }
        // Rebuilt every round: listeners first, then the connections as they stand before this
        // round's accepts.
        std::vector<pollfd> watched;
        for (int i = 0; i < listenCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : g_connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        // A timeout (0) or an interrupted wait (-1, such as SIGUSR1 arriving) goes back to the
        // flag check.
        if (::poll(watched.data(), watched.size(), 100) <= 0)
            continue;
        for (int i = 0; i < listenCount; ++i) {
            if (!(watched[i].revents & POLLIN))
                continue;
            IceAcceptStatus accepted;
            IceConn connection = IceAcceptConnection(listeners[i], &accepted);
            if (!connection)
                continue;
            // The connection is set up by the messages that follow on it.
            IceConnectStatus status;
            // Setup messages are read on the new connection until it is accepted or refused; an
            // I/O error leaves it pending, and it is closed.
            while ((status = IceConnectionStatus(connection)) == IceConnectPending) {
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            }
            if (status == IceConnectAccepted)
                g_connections.push_back(connection);
            else
                IceCloseConnection(connection);
        }
        // A copy, because message handling can call forget, which erases from g_connections during
        // the loop.
        const std::vector<IceConn> connections = g_connections;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            // POLLHUP is handled too, so a peer that hung up is read and ends in an I/O error.
            if (!(watched[listenCount + i].revents & (POLLIN | POLLHUP)))
                continue;
            // The connection broke without a CloseConnection: the client on it is forgotten, which
            // closes the connection.
            if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                say("closed");
                for (SmsConn client : g_clients) {
                    if (SmsGetIceConnection(client) == connections[i]) {
                        forget(client);
                        break;
                    }
                }
            }
        }
    }
}
