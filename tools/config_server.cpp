// A local remote-configuration server for developers and tests: answers every
// GET with the document file wrapped the way the game's remote configuration
// service expects it,
//   {"parameters": {"jsonData": "<the file's text>"}}
// The file is read again on every request, so edits show on the next start of
// the game. Listens on 127.0.0.1 only.
//
//   config_server --file content/config/builtin.json --port 8347
//   stuntyard --config-url http://127.0.0.1:8347/config
#include <CLI/CLI.hpp>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{"Serves a configuration document to the game over loopback HTTP"};
    std::string file;
    int port = 8347;
    std::string param = "jsonData";
    int status = 200;
    int delayMs = 0;
    app.add_option("--file", file, "Document to serve (read on every request)")->required()->check(CLI::ExistingFile);
    app.add_option("--port", port, "Port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--param", param, "Name of the parameter that carries the document");
    app.add_option("--status", status, "HTTP status of every answer (try 500 or 429)")->check(CLI::Range(100, 599));
    app.add_option("--delay-ms", delayMs, "Wait this long before answering (time-out trials)")->check(CLI::Range(0, 600000));
    CLI11_PARSE(app, argc, argv);

    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            res.status = 500;
            res.set_content("cannot read " + file + "\n", "text/plain");
            std::cerr << "config_server: cannot read " << file << "\n";
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json answer = {{"parameters", {{param, text.str()}}}};
        res.status = status;
        if (status == 429) res.set_header("Retry-After", "60");
        res.set_content(answer.dump(), "application/json");
        std::cerr << "config_server: " << req.method << " " << req.path << " -> " << status << "\n";
    });

    int bound = port;
    if (port == 0) {
        bound = server.bind_to_any_port("127.0.0.1");
        if (bound < 0) {
            std::cerr << "config_server: cannot listen on 127.0.0.1\n";
            return 1;
        }
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        std::cerr << "config_server: cannot listen on 127.0.0.1:" << port << " (in use?)\n";
        return 1;
    }
    std::cout << "config_server: serving " << file << " as \"" << param << "\" on http://127.0.0.1:" << bound
              << "/config" << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
